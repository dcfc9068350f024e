// The audio source component (an audio player): one clip played by play(), looping or
// not, plus any number of overlapping one-shots. Its effective gain is
// volume x (0 when muted) x the gain of its mixer group; mute and volume apply to the
// main clip and the one-shots alike. The audio system pushes gain changes to the output
// at the end of each frame. Disabling or destroying a source stops all its voices.
// Depends on the audio system and the mixer.
#pragma once

#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;
class TypeRegistry;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Takes effect at the next play().
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    // 0 to 1; values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    const Ref<AudioMixer>& mixer() const { return mixer_; }
    void setMixer(Ref<AudioMixer> mixer) { mixer_ = std::move(mixer); }
    // The mixer group whose gain applies; "" for none.
    const std::string& group() const { return group_; }
    void setGroup(std::string group) { group_ = std::move(group); }

    // Starts the clip from its beginning (also when paused). A disabled source or one
    // without a clip logs a warning and plays nothing.
    void play();
    void stop();
    // Pause and resume what the source plays; isPlaying() is false while paused.
    void pause();
    void unPause();
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // The main clip is sounding: started, not paused, not stopped, not played out.
    bool isPlaying() const;
    bool isPaused() const { return mainStarted_ && paused_; }

    float effectiveGain() const;
    // 0 until the source first sounds.
    AudioSourceId id() const { return id_; }

protected:
    void onDisable() override;

private:
    friend class AudioSystem;
    friend void registerAudioTypes(TypeRegistry& types);

    AudioOutput* attach();  // registers with the audio system on first use

    AudioClipPtr clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    Ref<AudioMixer> mixer_;
    std::string group_;

    AudioSystem* system_ = nullptr;
    AudioSourceId id_ = 0;
    bool mainStarted_ = false;
    bool paused_ = false;
    float pushedGain_ = 0.0f;
    mutable bool groupWarned_ = false;
};

}  // namespace engine
