/*
 * Models playback without a device: calls change the voices kept per source and append to a
 * bounded command history, and endFrame ages the voices by the frame time. History and voices are
 * separate records, so a voice that ends by itself or through finishMain leaves no command, and
 * clearing the commands stops nothing. start, playOneShot and setGain create a source's entry when
 * it has none; the other calls leave an unknown source unknown.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>

namespace engine {

namespace {
std::string clipName(const AudioClipPtr& clip) { return clip ? clip->name() : std::string(); }

// Returns whether the voice lives on. With a 1 s clip and frames of 0.25 s, the fourth call brings
// elapsed to 1.0, which is not below the length, so a voice that does not loop ends.
bool advanceVoice(RecordedVoice& v, float dt, bool endsAfterFirstFrame) {
    if (v.paused) return true;
    v.elapsed += dt;
    float length = v.clip ? v.clip->length() : 0.0f;
    if (length > 0.0f) return v.loop || v.elapsed < length;
    return !endsAfterFirstFrame;
}
}  // namespace

void RecordingAudioOutput::record(AudioCommand command) {
    if (commands_.size() >= kHistory) commands_.pop_front();
    commands_.push_back(std::move(command));
}

void RecordingAudioOutput::start(AudioSourceId source, const AudioClipPtr& clip, bool loop, float gain) {
    RecordedSource& s = sources_[source];
    // Only the main voice is replaced; one-shots already sounding stay.
    s.main = RecordedVoice{clip, loop, 1.0f, false, 0.0f};
    s.gain = gain;
    record({AudioCommandKind::Start, source, clipName(clip), loop, gain});
}

void RecordingAudioOutput::playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) {
    RecordedSource& s = sources_[source];
    s.oneShots.push_back(RecordedVoice{clip, false, volumeScale, false, 0.0f});
    // The gain belongs to the source, so it also applies to the main voice and earlier one-shots.
    s.gain = gain;
    record({AudioCommandKind::OneShot, source, clipName(clip), false, gain * volumeScale});
}

void RecordingAudioOutput::pause(AudioSourceId source) {
    if (auto it = sources_.find(source); it != sources_.end()) {
        if (it->second.main) it->second.main->paused = true;
        for (auto& v : it->second.oneShots) v.paused = true;
    }
    record({AudioCommandKind::Pause, source, {}, false, 0.0f});
}

void RecordingAudioOutput::resume(AudioSourceId source) {
    if (auto it = sources_.find(source); it != sources_.end()) {
        if (it->second.main) it->second.main->paused = false;
        for (auto& v : it->second.oneShots) v.paused = false;
    }
    record({AudioCommandKind::Resume, source, {}, false, 0.0f});
}

void RecordingAudioOutput::stop(AudioSourceId source) {
    if (auto it = sources_.find(source); it != sources_.end()) {
        it->second.main.reset();
        it->second.oneShots.clear();
    }
    record({AudioCommandKind::Stop, source, {}, false, 0.0f});
}

void RecordingAudioOutput::setGain(AudioSourceId source, float gain) {
    sources_[source].gain = gain;
    record({AudioCommandKind::SetGain, source, {}, false, gain});
}

void RecordingAudioOutput::release(AudioSourceId source) { sources_.erase(source); }

bool RecordingAudioOutput::mainVoiceActive(AudioSourceId source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.main.has_value();
}

void RecordingAudioOutput::endFrame(float dt) {
    for (auto& [id, s] : sources_) {
        if (s.main && !advanceVoice(*s.main, dt, false)) s.main.reset();
        std::erase_if(s.oneShots, [dt](RecordedVoice& v) { return !advanceVoice(v, dt, true); });
    }
}

const RecordedSource* RecordingAudioOutput::source(AudioSourceId id) const {
    auto it = sources_.find(id);
    // Map nodes do not move, so the pointer holds until release erases the source.
    return it == sources_.end() ? nullptr : &it->second;
}

void RecordingAudioOutput::finishMain(AudioSourceId id) {
    if (auto it = sources_.find(id); it != sources_.end()) it->second.main.reset();
}

}  // namespace engine
