// The asset loader: sprites, sprite atlases and audio clips by address, from the
// content folder. Addresses are relative texts ("Assets/Game1/Sprites/Room/Main_0.png",
// "ShareSpriteAtlas", "Assets/Game1/BGM") confined to that folder.
//
// Asynchronous loads complete through the scheduler, at the earliest in the next
// frame and after the set latency, never inside the call, so the game's waits behave
// as they do on a device. Loaded assets are cached by file while loaded; a refused
// address, a missing file or broken content gives an empty result and a log line.
// Depends on the engine core (scheduler, log) and the image and format modules.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"

namespace engine {

class Engine;
class PictureCache;

enum class AssetKind { Sprite, Atlas, AudioClip };
enum class LoadMode { Async, Now };

// One request, as kept in the loader's request log.
struct AssetRequest {
    AssetKind kind;
    std::string address;
    Micros time;  // clock time of the request
    LoadMode mode;
};

class AssetLoader {
public:
    AssetLoader(Engine& engine, std::filesystem::path contentRoot);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    const std::filesystem::path& contentRoot() const { return root_; }

    // Complete with the asset, or with nullptr (the reason is logged).
    AsyncOperation<SpritePtr> loadSprite(std::string_view address);
    AsyncOperation<AtlasPtr> loadAtlas(std::string_view address);
    AsyncOperation<AudioClipPtr> loadAudioClip(std::string_view address);

    // Synchronous forms, for the scene loader.
    SpritePtr loadSpriteNow(std::string_view address);
    AtlasPtr loadAtlasNow(std::string_view address);
    AudioClipPtr loadAudioClipNow(std::string_view address);

    // Ends the loader's hold on a sprite loaded by address: it leaves the cache and is
    // marked released. Holders keep a valid sprite (name and texture) for as long as
    // they hold it; the next load of the address reads the file again.
    void release(const SpritePtr& sprite);

    // Pictures are decoded through `pictures` from now on, shared with the other
    // loaders that use it (empty: each load decodes its file).
    void sharePictures(std::shared_ptr<PictureCache> pictures) { pictures_ = std::move(pictures); }

    // Delay of every asynchronous load (0 by default: the next frame).
    void setLatency(Micros latency) { latency_ = latency < 0 ? 0 : latency; }
    Micros latency() const { return latency_; }

    // Bookkeeping for tests and tools.
    // The most recent requests (at most kRequestLogLimit), oldest first.
    static constexpr std::size_t kRequestLogLimit = 4096;
    const std::vector<AssetRequest>& requests() const { return requests_; }
    int requestCount(std::string_view address) const;
    void clearRequests() { requests_.clear(); }
    bool isSpriteLoaded(std::string_view address) const;
    std::size_t loadedSpriteCount() const { return sprites_.size(); }

private:
    // A file under the content root for the address, trying the suffixes in order;
    // nullopt (with a log line) when refused or missing.
    std::optional<std::filesystem::path> resolve(AssetKind kind, std::string_view address,
                                                 std::initializer_list<std::string_view> suffixes);
    SpritePtr readSprite(const std::filesystem::path& file, std::string_view address);
    AtlasPtr readAtlas(const std::filesystem::path& file, std::string_view address);
    AudioClipPtr readAudioClip(const std::filesystem::path& file);
    // Cache lookup, then the file; what both the synchronous and the asynchronous
    // forms run (the latter when the load completes).
    SpritePtr fetchSprite(std::string_view address);
    AtlasPtr fetchAtlas(std::string_view address);
    AudioClipPtr fetchAudioClip(std::string_view address);
    void record(AssetKind kind, std::string_view address, LoadMode mode);
    std::shared_ptr<Texture> decode(const std::filesystem::path& file, std::string& error);
    // The content root with its links resolved, or nullptr when it cannot be.
    const std::filesystem::path* canonicalRoot();

    template <class T, class Load>
    AsyncOperation<T> later(Load load);

    Engine& engine_;
    std::filesystem::path root_;
    std::shared_ptr<PictureCache> pictures_;  // may be empty
    std::optional<std::filesystem::path> realRoot_;
    // Addresses resolved before (keyed by kind and address) and the file they found.
    std::map<std::string, std::filesystem::path, std::less<>> resolved_;
    Micros latency_ = 0;
    // Pending completions are dropped once the loader is gone.
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    // Caches keyed by the file's path relative to the content root, so two addresses
    // of one file ("ShareSpriteAtlas", "ShareSpriteAtlas.spriteatlas") share it.
    std::map<std::string, SpritePtr, std::less<>> sprites_;
    std::map<std::string, AtlasPtr, std::less<>> atlases_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<AssetRequest> requests_;
};

}  // namespace engine
