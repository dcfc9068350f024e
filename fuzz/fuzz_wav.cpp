// WAV headers, read by the asset loader for a clip's length: the bytes are "clip.wav"
// of a content folder. Any file gives a clip, of length 0 when its header cannot be
// read, and never a length that is negative or not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_loader.h"
#include "fuzz/asset_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(fuzz::assetFolder() / "clip.wav", data, size);
    engine::AssetLoader loader(fuzz::assetEngine(), fuzz::assetFolder());
    engine::AudioClipPtr clip = loader.loadAudioClipNow("clip.wav");
    if (!clip) fuzz::fail("a WAV file gave no clip");
    if (!std::isfinite(clip->length()) || clip->length() < 0.0f)
        fuzz::fail("a WAV file gave the length " + std::to_string(clip->length()));
    return 0;
}
