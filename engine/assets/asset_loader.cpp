#include "engine/assets/asset_loader.h"

#include <exception>

#include "engine/assets/asset_address.h"
#include "engine/assets/asset_formats.h"
#include "engine/assets/image.h"
#include "engine/assets/wav_header.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Atlas: return "atlas";
        case AssetKind::AudioClip: return "audio clip";
    }
    return "asset";
}

std::string shown(std::string_view address) {
    // Control characters would garble the log line; they are shown escaped.
    std::string out = "\"";
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Length in seconds of a RIFF/WAVE file from its "fmt " and "data" chunks; 0 when the
// header cannot be read or claims more samples than the file holds.
float wavLength(const std::filesystem::path& file) {
    std::string error;
    std::optional<WavHeader> header = readWavHeader(file, error);
    if (!header || header->byteRate == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(header->dataBytes) / header->byteRate);
}

}  // namespace

AssetLoader::AssetLoader(Engine& engine, std::filesystem::path contentRoot)
    : engine_(engine), root_(std::move(contentRoot)) {}

std::shared_ptr<Texture> AssetLoader::decode(const std::filesystem::path& file, std::string& error) {
    // Opened only: a picture is decoded when it is first drawn or asked for its
    // pixels, so loading a scene costs no decoding of what it does not show yet.
    return pictures_ ? pictures_->load(file, error) : openPng(file, error);
}

AssetLoader::~AssetLoader() { life_->alive = false; }

const std::filesystem::path* AssetLoader::canonicalRoot() {
    // Worked out once; a root that does not exist yet is tried again next time.
    if (!realRoot_) {
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(root_, ec);
        if (ec) return nullptr;
        realRoot_ = std::move(real);
    }
    return &*realRoot_;
}

void AssetLoader::record(AssetKind kind, std::string_view address, LoadMode mode) {
    // Kept for tests and tools; a long session must not grow it without end.
    if (requests_.size() >= kRequestLogLimit) requests_.erase(requests_.begin(), requests_.begin() + kRequestLogLimit / 2);
    requests_.push_back({kind, std::string(address), engine_.clock().now(), mode});
}

int AssetLoader::requestCount(std::string_view address) const {
    int n = 0;
    for (const auto& r : requests_)
        if (r.address == address) ++n;
    return n;
}

bool AssetLoader::isSpriteLoaded(std::string_view address) const { return sprites_.find(address) != sprites_.end(); }

std::optional<std::filesystem::path> AssetLoader::resolve(AssetKind kind, std::string_view address,
                                                          std::initializer_list<std::string_view> suffixes) {
    if (std::string why = addressProblem(address); !why.empty()) {
        engine_.log().warning(std::string("asset address refused: ") + kindName(kind) + " " + shown(address) + ": " +
                              why);
        return std::nullopt;
    }
    // A file found once for an address is remembered: the next request only checks
    // that it is still there, instead of resolving every link on its path again.
    std::string key;
    key += static_cast<char>('0' + static_cast<int>(kind));
    key += address;
    std::error_code ec;
    if (auto it = resolved_.find(key); it != resolved_.end()) {
        if (std::filesystem::is_regular_file(root_ / it->second, ec)) return it->second;
        resolved_.erase(it);
    }
    for (std::string_view suffix : suffixes) {
        std::filesystem::path relative = std::string(address) + std::string(suffix);
        std::filesystem::path file = root_ / relative;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const std::filesystem::path* realRoot = canonicalRoot();
        if (!realRoot || !staysInsideCanonical(*realRoot, file)) {
            engine_.log().warning(std::string("asset address refused: ") + kindName(kind) + " " + shown(address) +
                                  ": it leads outside the content folder through a link");
            return std::nullopt;
        }
        resolved_.emplace(std::move(key), relative);
        return relative;
    }
    std::string tried;
    for (std::string_view suffix : suffixes) {
        if (!tried.empty()) tried += ", ";
        tried += (root_ / (std::string(address) + std::string(suffix))).string();
    }
    engine_.log().warning(std::string("asset not found: ") + kindName(kind) + " " + shown(address) + " (looked for " +
                          tried + ")");
    return std::nullopt;
}

// ---- sprites ----

SpritePtr AssetLoader::readSprite(const std::filesystem::path& file, std::string_view address) {
    try {
        std::string error;
        std::shared_ptr<Texture> texture = decode(file, error);
        if (!texture) {
            engine_.log().error("sprite " + shown(address) + ": " + error);
            return nullptr;
        }
        SpriteMeta meta;
        if (!readSpriteMetaSidecar(file, meta, error, root_))
            engine_.log().warning("sprite " + shown(address) + ": sidecar ignored: " + error);
        Rect rect{0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        return std::make_shared<Sprite>(file.stem().string(), std::move(texture), rect, meta.pivot, meta.pixelsPerUnit);
    } catch (const std::exception& e) {
        engine_.log().error("sprite " + shown(address) + " (" + file.string() + "): cannot read: " + e.what());
        return nullptr;
    }
}

SpritePtr AssetLoader::loadSpriteNow(std::string_view address) {
    record(AssetKind::Sprite, address, LoadMode::Now);
    return fetchSprite(address);
}

SpritePtr AssetLoader::fetchSprite(std::string_view address) {
    if (addressProblem(address).empty()) {
        if (auto it = sprites_.find(address); it != sprites_.end()) return it->second;
    }
    auto relative = resolve(AssetKind::Sprite, address, {""});
    if (!relative) return nullptr;
    SpritePtr sprite = readSprite(root_ / *relative, address);
    if (sprite) sprites_[relative->generic_string()] = sprite;
    return sprite;
}

void AssetLoader::release(const SpritePtr& sprite) {
    if (!sprite) {
        engine_.log().warning("sprite release ignored: no sprite");
        return;
    }
    for (auto it = sprites_.begin(); it != sprites_.end(); ++it) {
        if (it->second == sprite) {
            sprites_.erase(it);
            sprite->markReleased();
            return;
        }
    }
    // Atlas sprites, placeholders and sprites released before are not held by address.
    engine_.log().warning("sprite release ignored: \"" + sprite->name() + "\" is not loaded by address" +
                          (sprite->released() ? " (already released)" : ""));
}

// ---- atlases ----

AtlasPtr AssetLoader::readAtlas(const std::filesystem::path& file, std::string_view address) {
    auto fail = [&](const std::string& why) -> AtlasPtr {
        engine_.log().error("atlas " + shown(address) + " (" + file.string() + "): " + why);
        return nullptr;
    };
    try {
        std::string error;
        std::optional<nlohmann::json> j = readAssetJson(file, error);
        if (!j) return fail(error);
        std::optional<AtlasIndex> index = parseAtlasIndex(*j, error);
        if (!index) return fail(error);

        // The image name comes from content too: it obeys the address rules, relative to
        // the index's folder, and must stay inside the content folder.
        if (std::string why = addressProblem(index->image); !why.empty())
            return fail("image " + shown(index->image) + " refused: " + why);
        const std::filesystem::path imageFile = file.parent_path() / index->image;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(imageFile, ec)) return fail("image not found: " + imageFile.string());
        const std::filesystem::path* realRoot = canonicalRoot();
        if (!realRoot || !staysInsideCanonical(*realRoot, imageFile))
            return fail("image " + shown(index->image) + " lies outside the content folder");
        std::shared_ptr<Texture> texture = decode(imageFile, error);
        if (!texture) return fail(error);
        if (!checkAtlasBounds(*index, texture->width, texture->height, error)) return fail(error);

        auto atlas = std::make_shared<SpriteAtlas>(addressStem(address));
        for (const AtlasEntry& e : index->sprites) {
            Rect rect{static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.w),
                      static_cast<float>(e.h)};
            atlas->add(std::make_shared<Sprite>(e.name, texture, rect, e.pivot, e.pixelsPerUnit));
        }
        return atlas;
    } catch (const std::exception& e) {
        return fail(std::string("cannot read: ") + e.what());
    }
}

AtlasPtr AssetLoader::loadAtlasNow(std::string_view address) {
    record(AssetKind::Atlas, address, LoadMode::Now);
    return fetchAtlas(address);
}

AtlasPtr AssetLoader::fetchAtlas(std::string_view address) {
    auto relative = resolve(AssetKind::Atlas, address, {"", ".spriteatlas"});
    if (!relative) return nullptr;
    const std::string key = relative->generic_string();
    if (auto it = atlases_.find(key); it != atlases_.end()) return it->second;
    AtlasPtr atlas = readAtlas(root_ / *relative, address);
    if (atlas) atlases_[key] = atlas;
    return atlas;
}

// ---- audio clips ----

AudioClipPtr AssetLoader::readAudioClip(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const float length = ext == ".wav" ? wavLength(file) : 0.0f;
    return std::make_shared<AudioClip>(file.stem().string(), file.string(), length);
}

AudioClipPtr AssetLoader::loadAudioClipNow(std::string_view address) {
    record(AssetKind::AudioClip, address, LoadMode::Now);
    return fetchAudioClip(address);
}

AudioClipPtr AssetLoader::fetchAudioClip(std::string_view address) {
    auto relative = resolve(AssetKind::AudioClip, address, {"", ".ogg", ".wav"});
    if (!relative) return nullptr;
    const std::string key = relative->generic_string();
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    AudioClipPtr clip = readAudioClip(root_ / *relative);
    if (clip) clips_[key] = clip;
    return clip;
}

// ---- asynchronous forms ----

// The work runs when the load completes, as the asset "arrives"; until then nothing
// of it is visible. The request itself is logged at the time it is made.
template <class T, class Load>
AsyncOperation<T> AssetLoader::later(Load load) {
    AsyncOperation<T> op;
    engine_.scheduler().callAfter(
        latency_,
        [this, op, load = std::move(load)] {
            // A load that fails in an unforeseen way still completes, so no waiter hangs.
            T result{};
            try {
                result = load();
            } catch (const std::exception& e) {
                engine_.log().error(std::string("asset load failed: ") + e.what());
            }
            op.complete(std::move(result));
        },
        life_);
    return op;
}

AsyncOperation<SpritePtr> AssetLoader::loadSprite(std::string_view address) {
    record(AssetKind::Sprite, address, LoadMode::Async);
    return later<SpritePtr>([this, a = std::string(address)] { return fetchSprite(a); });
}

AsyncOperation<AtlasPtr> AssetLoader::loadAtlas(std::string_view address) {
    record(AssetKind::Atlas, address, LoadMode::Async);
    return later<AtlasPtr>([this, a = std::string(address)] {
        // An atlas holds the pictures of a whole game: it is decoded as it arrives
        // (behind a loading bar), not in the middle of the first frame that shows it.
        AtlasPtr atlas = fetchAtlas(a);
        if (atlas && atlas->spriteCount() > 0) {
            const std::shared_ptr<const Texture>& texture = atlas->sprites().begin()->second->texture();
            std::string error;
            if (texture && !engine_.platform().preparePicture(texture, error) && !error.empty())
                engine_.log().error("atlas " + shown(a) + ": " + error);
        }
        return atlas;
    });
}

AsyncOperation<AudioClipPtr> AssetLoader::loadAudioClip(std::string_view address) {
    record(AssetKind::AudioClip, address, LoadMode::Async);
    return later<AudioClipPtr>([this, a = std::string(address)] { return fetchAudioClip(a); });
}

}  // namespace engine
