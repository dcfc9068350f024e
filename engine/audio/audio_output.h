// The sound backend as the audio system sees it, and the recording backend that is
// the default: it keeps the commands and the current voices of each source, so tests
// and headless runs can see what would sound. The front end's device backend
// implements the same interface; without a device it accepts every call and stays
// silent, so no audio fault can stop the game. Depends on the audio clip type only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"

namespace engine {

// Identifies one AudioSource for as long as it exists; never reused.
using AudioSourceId = std::uint32_t;

// Every call names the source it is for; a backend keeps each source's voices: its
// main voice (the clip started by play) and any one-shots. Gains are linear: 0 is
// silent, 1 full level. A one-shot sounds at the source's gain times its own scale.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the source's main voice from the beginning, replacing the one it had.
    virtual void start(AudioSourceId source, const AudioClipPtr& clip, bool loop, float gain) = 0;
    // A further voice that plays the clip once and overlaps whatever the source plays.
    virtual void playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) = 0;
    // Pause and resume the voices the source has at that moment; new voices start unpaused.
    virtual void pause(AudioSourceId source) = 0;
    virtual void resume(AudioSourceId source) = 0;
    // Ends every voice of the source.
    virtual void stop(AudioSourceId source) = 0;
    // The source's gain changed; applies to all its voices at once.
    virtual void setGain(AudioSourceId source, float gain) = 0;
    // The source is gone; its voices were stopped before.
    virtual void release(AudioSourceId source) = 0;
    // True while the main voice exists (playing or paused): false once it was stopped
    // or a non-looping clip has played to its end.
    virtual bool mainVoiceActive(AudioSourceId source) const = 0;
    // Once a frame, after the gains were pushed; dt in seconds.
    virtual void endFrame(float dt) { (void)dt; }
};

enum class AudioCommandKind { Start, OneShot, Pause, Resume, Stop, SetGain };

struct AudioCommand {
    AudioCommandKind kind;
    AudioSourceId source = 0;
    std::string clip;   // Start and OneShot
    bool loop = false;  // Start
    float gain = 0.0f;  // Start, OneShot (source gain times the scale), SetGain
};

struct RecordedVoice {
    AudioClipPtr clip;
    bool loop = false;
    float volumeScale = 1.0f;
    bool paused = false;
    float elapsed = 0.0f;  // seconds played (not counting pauses)
};

struct RecordedSource {
    std::optional<RecordedVoice> main;
    std::vector<RecordedVoice> oneShots;
    float gain = 1.0f;
    // What the main voice sounds at now (0 without one or while paused).
    float mainGain() const { return main && !main->paused ? gain : 0.0f; }
};

// Voices end on the virtual clock: a clip of known length ends after it has played
// that long; a main voice of unknown length (0) lasts until stopped, a one-shot of
// unknown length ends after its first frame (nothing waits for it).
class RecordingAudioOutput : public AudioOutput {
public:
    // Commands kept, newest last; older ones are dropped so long runs stay bounded.
    static constexpr std::size_t kHistory = 512;

    void start(AudioSourceId source, const AudioClipPtr& clip, bool loop, float gain) override;
    void playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) override;
    void pause(AudioSourceId source) override;
    void resume(AudioSourceId source) override;
    void stop(AudioSourceId source) override;
    void setGain(AudioSourceId source, float gain) override;
    void release(AudioSourceId source) override;
    bool mainVoiceActive(AudioSourceId source) const override;
    void endFrame(float dt) override;

    const std::deque<AudioCommand>& commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }
    // Current voices of a source, or nullptr for a source never heard of (or released).
    const RecordedSource* source(AudioSourceId id) const;
    // Ends the main voice as if its clip had played out.
    void finishMain(AudioSourceId id);

private:
    void record(AudioCommand command);

    std::map<AudioSourceId, RecordedSource> sources_;
    std::deque<AudioCommand> commands_;
};

}  // namespace engine
