/*
 * Checks each request against the component's state, then passes it to the current output under
 * the id given by the audio system. The source registers on its first accepted play or one-shot;
 * before that, stop, pause and unPause do nothing. Each start stores the gain it sent in
 * pushedGain_, which the system compares at frame end so that it sends changes only.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AudioSource::~AudioSource() {
    // The audio system holds a raw pointer to this source, so it must be removed here; a system
    // that goes first clears system_ instead.
    if (system_) system_->detach(*this);
}

void AudioSource::setVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

AudioOutput* AudioSource::attach() {
    if (!system_) {
        system_ = &engine().audio();
        id_ = system_->attach(*this);
    }
    return &system_->output();
}

float AudioSource::effectiveGain() const {
    if (mute_) return 0.0f;
    // Clamped again because scene loading fills volume_ without setVolume. With volume 0.5 and a
    // group at -20 dB the result is 0.05.
    float gain = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f;
    AudioMixer* mixer = mixer_.get();
    if (mixer && !group_.empty()) {
        float groupGain = 1.0f;
        if (mixer->groupGain(group_, groupGain)) {
            gain *= groupGain;
        } else if (!groupWarned_) {
            // The audio system asks for the gain every frame, so without this flag the warning
            // would repeat each time.
            groupWarned_ = true;
            log().warning("AudioSource on " + gameObject().path() + ": mixer has no group '" + group_ +
                          "' with a declared gain parameter; playing at the source's own level");
        }
    }
    return gain;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log().warning("AudioSource on " + gameObject().path() + ": cannot play while disabled or inactive");
        return;
    }
    if (!clip_) {
        log().warning("AudioSource on " + gameObject().path() + ": play without a clip");
        return;
    }
    AudioOutput* out = attach();
    pushedGain_ = effectiveGain();
    out->start(id_, clip_, loop_, pushedGain_);
    mainStarted_ = true;
    paused_ = false;
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log().warning("AudioSource on " + gameObject().path() + ": cannot play a one-shot while disabled or inactive");
        return;
    }
    if (!clip) {
        log().warning("AudioSource on " + gameObject().path() + ": one-shot without a clip");
        return;
    }
    AudioOutput* out = attach();
    pushedGain_ = effectiveGain();
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    out->playOneShot(id_, clip, scale, pushedGain_);
}

void AudioSource::stop() {
    if (!system_) return;
    system_->output().stop(id_);
    mainStarted_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    if (!system_ || paused_) return;
    system_->output().pause(id_);
    paused_ = true;
}

void AudioSource::unPause() {
    if (!system_ || !paused_) return;
    system_->output().resume(id_);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    // mainStarted_ stays true when a clip plays out, so the output must be asked whether the voice
    // still exists.
    return system_ && mainStarted_ && !paused_ && system_->output().mainVoiceActive(id_);
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
