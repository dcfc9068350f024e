// Sprite sidecars ("<picture>.png.meta.json"), read by the asset loader with the
// picture: the bytes are the sidecar of a 16x16 "sprite.png". A broken sidecar is
// ignored with a log line; the sprite that loads has a finite size.
#include <cstddef>
#include <cstdint>

#include "engine/assets/asset_loader.h"
#include "fuzz/asset_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool picture = (fuzz::makePicture("sprite.png", 16, 16), true);
    (void)picture;
    fuzz::writeFile(fuzz::assetFolder() / "sprite.png.meta.json", data, size);
    engine::AssetLoader loader(fuzz::assetEngine(), fuzz::assetFolder());
    engine::SpritePtr sprite = loader.loadSpriteNow("sprite.png");
    if (!sprite) fuzz::fail("a broken sidecar lost the picture");
    fuzz::checkSprite(*sprite, "sprite.png.meta.json");
    return 0;
}
