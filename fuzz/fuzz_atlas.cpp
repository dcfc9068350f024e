// Sprite atlas indexes (".spriteatlas"), read by the asset loader: the bytes are the
// index "Fuzz.spriteatlas" of a content folder that holds a 64x64 "atlas.png" (the
// picture the hand-made seed names). A broken index gives no atlas and a log line;
// every sprite of an atlas that loads has a finite size.
#include <cstddef>
#include <cstdint>

#include "engine/assets/asset_loader.h"
#include "fuzz/asset_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool picture = (fuzz::makePicture("atlas.png", 64, 64), true);
    (void)picture;
    fuzz::writeFile(fuzz::assetFolder() / "Fuzz.spriteatlas", data, size);
    engine::AssetLoader loader(fuzz::assetEngine(), fuzz::assetFolder());
    if (engine::AtlasPtr atlas = loader.loadAtlasNow("Fuzz"))
        for (const auto& entry : atlas->sprites()) fuzz::checkSprite(*entry.second, "Fuzz.spriteatlas");
    return 0;
}
