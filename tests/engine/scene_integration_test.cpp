// A scene read from a JSON file, played headless end to end: created in tree order,
// tapped through the UI and the world, animated with an event at the clip's end, and
// shielded by a full-screen block panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"

using namespace engine;

namespace {

// Components append strings to one shared trace, and the tests compare it whole, so both the calls
// that ran and their order are checked. The fixture empties it, registers the operations a scene
// can bind to and only then loads the scene, because bound names are looked up during the load.
// Tests clear the trace again before a step they want to see alone.
std::vector<std::string> trace;

class Probe : public Component {
public:
    void Tapped(std::string what) { trace.push_back("tap " + what); }
    void Done() { trace.push_back("done " + gameObject().name()); }
    void Wake() { gameObject().setActive(true); }

protected:
    void onCreate() override { trace.push_back("create " + gameObject().name()); }
};

struct SceneIntegrationTest : ::testing::Test {
    HeadlessRunner runner{EngineConfig{ESCAPE_TEST_DATA "/content"}, ScreenSize{1080, 1920}};
    void SetUp() override {
        trace.clear();
        runner.engine()
            .types()
            .add<Probe>("Probe")
            .method("Tapped", &Probe::Tapped)
            .method("Done", &Probe::Done)
            .method("Wake", &Probe::Wake);
        ASSERT_TRUE(runner.engine().loadSceneNow("Integration"));
    }
};

}  // namespace

TEST_F(SceneIntegrationTest, LoadsCreatesTapsAndAnimates) {
    EXPECT_EQ(trace, (std::vector<std::string>{"create Box", "create Mover"})) << "the inactive object waits";

    trace.clear();
    ASSERT_TRUE(runner.tap("UI/StartButton"));
    // Activating Late for the first time creates its component, and that has happened by the time
    // tap returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"tap start", "create Late"}));

    trace.clear();
    runner.advance(483);
    EXPECT_TRUE(trace.empty()) << "the clip's end event comes at 0.5 s";
    GameObject* mover = runner.scene()->find("World/Mover");
    EXPECT_GT(mover->transform().localPosition().x, 4.0f);
    // 483 + 34 = 517 ms of advancing carries the clip past 0.5 s; the event fires once and x rests
    // at 5.
    runner.advance(17 + 17);
    EXPECT_EQ(trace, (std::vector<std::string>{"done Mover"}));
    EXPECT_FLOAT_EQ(mover->transform().localPosition().x, 5.0f);

    trace.clear();
    ASSERT_TRUE(runner.tap("World/Box"));
    EXPECT_EQ(trace, (std::vector<std::string>{"tap box"}));
}

TEST_F(SceneIntegrationTest, BlockPanelTakesEveryTap) {
    GameObject* block = runner.scene()->find("UI/Block");
    block->setActive(true);
    trace.clear();
    runner.tap("UI/StartButton");
    runner.tap("World/Box");
    EXPECT_TRUE(trace.empty());
    // The same tap now arrives, so the empty trace above was the panel's doing.
    block->setActive(false);
    runner.tap("World/Box");
    EXPECT_EQ(trace, (std::vector<std::string>{"tap box"}));
}
