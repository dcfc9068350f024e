/*
 * Plays the engine's audio sources on SDL_mixer channels. open() brings up the device and undoes
 * its steps if that fails. start() and playOneShot() get a decoded chunk from chunkFor() and a
 * channel from play(), which stamps the channel with a new serial. Channels are reused once a
 * sound ends, so the later calls on a source first ask alive() whether the channel still carries
 * their voice's serial.
 */
#include "engine/platform/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/assets/wav_header.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// While the sound device is looked for: ALSA writes its own lines about every
// missing card to stderr; SDL reports the failure anyway, and the game says it once.
class QuietStderr {
public:
    // Redirects descriptor 2 itself, since a library writing to stderr bypasses the engine's log.
    // Without a saved copy nothing is redirected, because it could not be put back.
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Text already buffered goes to the real stderr before the switch.
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        // Descriptor 2 now holds its own reference to the null device, so this one is no longer
        // needed.
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Flushed while still redirected, so that anything buffered in the meantime does not show
        // up after the restore.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Log& log) {
    // An optional, so that the redirection can end before the log lines below instead of at the
    // end of the function.
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        log.warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs nothing; missing decoders show per clip
    const bool opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    quiet.reset();
    if (!opened) {
        log.warning(std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        // No object exists yet whose destructor would clean up, so the earlier steps are undone
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channel numbers then run from 0 to 31, matching the size of channelOwner_, which they index.
    Mix_AllocateChannels(kChannels);
    log.info(std::string("audio: driver ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(log));
}

SdlAudioOutput::~SdlAudioOutput() {
    // Playback stops first, then the chunks are freed while the mixer is still open, and the
    // subsystems close last.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Maps a linear gain to the mixer's 0 to 128: 0.5 gives 64, and values outside 0 to 1 are clamped.
// NaN and infinity give 0, as NaN would pass through the clamp and has no integer value.
int SdlAudioOutput::volumeOf(float gain) {
    if (!std::isfinite(gain)) return 0;
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioOutput::chunkFor(const AudioClipPtr& clip) {
    if (!clip) return nullptr;
    // Keyed by path, so clips with the same path share one chunk. A null entry is an earlier
    // failure and is returned as such.
    if (auto it = chunks_.find(clip->path()); it != chunks_.end()) return it->second;
    // SDL reserves what a WAV header claims before reading the samples, so a header
    // claiming more than the file holds is refused first. The decoder goes by the
    // file's first bytes, not its name, and so does this check.
    // Only the two formats that clips are made of reach it: its other decoders (AIFF
    // among them) reserve what their headers claim just as unchecked.
    std::string why;
    Mix_Chunk* chunk = nullptr;
    const bool wave = isRiffWave(clip->path());
    if (!wave && !isOggStream(clip->path())) {
        log_.warning("audio: cannot decode " + clip->path() + ": neither a WAV nor an Ogg file");
    } else if (wave && !readWavHeader(clip->path(), why)) {
        log_.warning("audio: cannot decode " + clip->path() + ": " + why);
    } else {
        chunk = Mix_LoadWAV(clip->path().c_str());
        if (!chunk) log_.warning("audio: cannot decode " + clip->path() + ": " + Mix_GetError());
    }
    chunks_[clip->path()] = chunk;  // a failure is remembered, and logged once
    return chunk;
}

// Takes any free channel; loops is the number of repeats, -1 for endless. On failure the voice has
// channel -1, which alive() rejects.
SdlAudioOutput::Voice SdlAudioOutput::play(const AudioClipPtr& clip, int loops, float gain) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return {};
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 || channel >= kChannels) {
        log_.warning("audio: no free channel for " + clip->name());
        return {};
    }
    // A channel keeps the volume of its last sound, so it is set for every new voice.
    Mix_Volume(channel, volumeOf(gain));
    Voice v{channel, nextSerial_++, 1.0f};
    channelOwner_[static_cast<std::size_t>(channel)] = v.serial;
    return v;
}

// A paused voice still counts as alive, because Mix_Playing does not look at pausing.
bool SdlAudioOutput::alive(const Voice& v) const {
    return v.channel >= 0 && channelOwner_[static_cast<std::size_t>(v.channel)] == v.serial &&
           Mix_Playing(v.channel) != 0;
}

void SdlAudioOutput::halt(const Voice& v) {
    if (!alive(v)) return;
    Mix_HaltChannel(v.channel);
    // Serials start at 1, so 0 matches no voice that was handed out.
    channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
}

// Replaces the source's main voice only; its one-shots play on.
void SdlAudioOutput::start(AudioSourceId source, const AudioClipPtr& clip, bool loop, float gain) {
    Source& s = sources_[source];
    halt(s.main);
    s.gain = gain;
    s.paused = false;
    s.main = play(clip, loop ? -1 : 0, gain);
}

void SdlAudioOutput::playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) {
    Source& s = sources_[source];
    s.gain = gain;
    // Finished voices are removed before adding one, so the list does not grow with every effect.
    std::erase_if(s.oneShots, [this](const Voice& v) { return !alive(v); });
    Voice v = play(clip, 0, gain * volumeScale);
    // Kept so that setGain() can work out the volume again: gain 0.8 with scale 0.5 plays at 0.4,
    // which is mixer volume 51.
    v.scale = volumeScale;
    if (v.channel >= 0) s.oneShots.push_back(v);
}

void SdlAudioOutput::pause(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Without the check, a channel since taken over by another source would be paused instead.
    if (alive(it->second.main)) Mix_Pause(it->second.main.channel);
    for (const Voice& v : it->second.oneShots)
        if (alive(v)) Mix_Pause(v.channel);
    it->second.paused = true;
}

void SdlAudioOutput::resume(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    if (alive(it->second.main)) Mix_Resume(it->second.main.channel);
    for (const Voice& v : it->second.oneShots)
        if (alive(v)) Mix_Resume(v.channel);
    it->second.paused = false;
}

// Ends all voices but keeps the source's entry and its gain; release() drops the entry too.
void SdlAudioOutput::stop(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    halt(it->second.main);
    it->second.main = {};
    for (const Voice& v : it->second.oneShots) halt(v);
    it->second.oneShots.clear();
}

void SdlAudioOutput::setGain(AudioSourceId source, float gain) {
    // Creates the entry if the source has none yet, unlike pause() or stop(), which ignore an
    // unknown source.
    Source& s = sources_[source];
    s.gain = gain;
    if (alive(s.main)) Mix_Volume(s.main.channel, volumeOf(gain));
    for (const Voice& v : s.oneShots)
        if (alive(v)) Mix_Volume(v.channel, volumeOf(gain * v.scale));
}

void SdlAudioOutput::release(AudioSourceId source) {
    // Must come before the erase, which discards the voices needed to find the channels.
    stop(source);
    sources_.erase(source);
}

bool SdlAudioOutput::mainVoiceActive(AudioSourceId source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && alive(it->second.main);
}

int SdlAudioOutput::mainVolume(AudioSourceId source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || !alive(it->second.main)) return -1;
    // A volume of -1 asks the mixer for the current value without changing it.
    return Mix_Volume(it->second.main.channel, -1);
}

// Sweeps finished one-shots from all sources, including those that play nothing new.
void SdlAudioOutput::endFrame(float) {
    for (auto& [id, s] : sources_) std::erase_if(s.oneShots, [this](const Voice& v) { return !alive(v); });
}

}  // namespace engine
