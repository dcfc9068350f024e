#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), output_(std::make_unique<RecordingAudioOutput>()) {}

AudioSystem::~AudioSystem() {
    // Sources normally go with their scene first; any left must not call back.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<RecordingAudioOutput>();
    output_ = std::move(output);
    for (AudioSource* s : sources_) {
        s->mainStarted_ = false;
        s->paused_ = false;
    }
}

AudioSourceId AudioSystem::attach(AudioSource& source) {
    sources_.push_back(&source);
    return nextId_++;
}

void AudioSystem::detach(AudioSource& source) {
    output_->stop(source.id_);
    output_->release(source.id_);
    std::erase(sources_, &source);
}

void AudioSystem::endFrame() {
    // No hooks run here, so the list cannot change under the loop.
    for (AudioSource* s : sources_) {
        float gain = s->effectiveGain();
        if (gain != s->pushedGain_) {
            s->pushedGain_ = gain;
            output_->setGain(s->id_, gain);
        }
    }
    output_->endFrame(engine_.time().deltaTime);
}

}  // namespace engine
