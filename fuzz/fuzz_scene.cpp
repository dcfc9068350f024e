// Scene files, read as the game reads them (loadSceneFile): the bytes become a file in
// the temporary folder, loaded with the game's component types registered and the
// demo game's content as the asset folder, so the addresses of its pictures resolve.
// A broken file gives an error text. The scene is never started: no component runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/support.h"
#include "game/game_types.h"

namespace {

engine::Engine& gameEngine() {
    // One engine for the run: its asset cache keeps the demo's atlases decoded.
    static engine::HeadlessRunner runner(engine::EngineConfig{.contentRoot = ESCAPE_DEMO_CONTENT});
    static const bool registered = (registerGameTypes(runner.engine().types()), true);
    (void)registered;
    return runner.engine();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::tempDir() / "Fuzz.scene.json";
    fuzz::writeFile(file, data, size);
    std::string error;
    std::unique_ptr<engine::Scene> scene = engine::loadSceneFile(gameEngine(), file, error);
    if (!scene && error.empty()) fuzz::fail("a scene file was refused without an error text");
    return 0;
}
