// The audio system: owns the sound output and keeps the sources that have sounded.
// At the end of each frame (Engine::step) it pushes each source's effective gain to
// the output when it has changed, then lets the output move its voices on. Nothing
// here touches a device: the default output records, and the front end installs its
// device backend through setOutput at start-up, before anything plays. Depends on the
// output interface and the audio source.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

class AudioSource;
class Engine;
class TypeRegistry;

// Registers "AudioSource" and "AudioMixer" (audio_types.cpp).
void registerAudioTypes(TypeRegistry& types);

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void endFrame();

    // Voices already started on the previous output are not carried over.
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    // The recording output when it is the one installed (the default), else nullptr.
    RecordingAudioOutput* recording() { return dynamic_cast<RecordingAudioOutput*>(output_.get()); }

private:
    friend class AudioSource;
    AudioSourceId attach(AudioSource& source);
    void detach(AudioSource& source);

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    AudioSourceId nextId_ = 1;
};

}  // namespace engine
