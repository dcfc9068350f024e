// Animation clips as scene files hold them (parseAnimationClip): the bytes are parsed as
// JSON the way the scene loader parses (comments allowed); text that is no JSON is
// skipped. A clip either reads or throws ContentError; anything else escaping is a
// fault. Sprite keys resolve against the demo game's content.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/anim/clip_json.h"
#include "engine/platform/headless_runner.h"
#include "fuzz/support.h"

namespace {

// Clips refer to no objects of the scene and to no named definitions.
class ClipContext final : public engine::LoadContext {
public:
    explicit ClipContext(engine::Engine& engine) : engine_(engine) {}
    engine::Engine& engine() override { return engine_; }
    void resolveObject(const engine::Json&, std::function<void(engine::GameObject&, int)>) override {
        throw engine::ContentError("no objects here");
    }
    const engine::Json* definition(std::string_view, std::string_view) override { return nullptr; }

private:
    engine::Engine& engine_;
};

engine::Engine& clipEngine() {
    static engine::HeadlessRunner runner(engine::EngineConfig{.contentRoot = ESCAPE_DEMO_CONTENT});
    return runner.engine();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Json json = engine::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false,
                                                  /*ignore_comments=*/true);
    if (json.is_discarded()) return 0;
    ClipContext ctx(clipEngine());
    try {
        engine::parseAnimationClip(json, "Fuzz", ctx);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
