// The sound device backend on SDL_mixer. Every voice is a mixer channel: a source's
// main voice (the music, looping) and its one-shots (sound effects, overlapping on
// channels of their own), each at the source's linear gain (times the one-shot's
// scale). Clips are decoded on first use and kept until the output closes.
// open() fails (nullptr, one log line) when there is no audio device; the caller
// then keeps the engine's recording output and the game runs silent.
// Depends on SDL2, SDL2_mixer and the engine's audio output interface.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace engine {

class Log;

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kChannels = 32;

    static std::unique_ptr<SdlAudioOutput> open(Log& log);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void start(AudioSourceId source, const AudioClipPtr& clip, bool loop, float gain) override;
    void playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) override;
    void pause(AudioSourceId source) override;
    void resume(AudioSourceId source) override;
    void stop(AudioSourceId source) override;
    void setGain(AudioSourceId source, float gain) override;
    void release(AudioSourceId source) override;
    bool mainVoiceActive(AudioSourceId source) const override;
    void endFrame(float dt) override;

    // The mixer volume (0..128) of a source's main voice, -1 without one (tests).
    int mainVolume(AudioSourceId source) const;

private:
    explicit SdlAudioOutput(Log& log) : log_(log) {}

    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;  // who owns the channel now; a reused channel is not ours
        float scale = 1.0f;
    };
    struct Source {
        Voice main;
        std::vector<Voice> oneShots;
        float gain = 1.0f;
        bool paused = false;
    };

    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    Voice play(const AudioClipPtr& clip, int loops, float gain);
    bool alive(const Voice& v) const;
    void halt(const Voice& v);
    static int volumeOf(float gain);

    Log& log_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<AudioSourceId, Source> sources_;
    std::vector<std::uint64_t> channelOwner_ = std::vector<std::uint64_t>(kChannels, 0);
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
