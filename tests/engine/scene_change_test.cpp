// Scene changes asked for while a step runs (from an update, a routine) or while a
// scene is being installed: the old scene stays until the step ends, the component
// that asked keeps running on a live object, the last request wins and the superseded
// ones are logged. Under AddressSanitizer a scene destroyed under a pass is a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

using namespace engine;

namespace {

using Request = std::function<void(Engine&)>;

// What the asking component saw, kept outside it so it outlives the component.
struct Seen {
    std::string sceneAfterRequest;  // engine.scene() right after the request returned
    bool askerAlive = false;        // the asker's own state, read after the request
    int destroyed = 0;
};

class Asker : public Component {
public:
    enum class From { Update, Routine };

    Asker(From from, Request request, Seen& seen) : from_(from), request_(std::move(request)), seen_(seen) {}

protected:
    void onStart() override {
        if (from_ == From::Routine) startRoutine(askLater());
    }
    void onUpdate() override {
        if (from_ == From::Update && !asked_) ask();
    }
    void onDestroy() override {
        alive_ = false;
        ++seen_.destroyed;
    }

private:
    Task<> askLater() {
        co_await waitMs(10);
        ask();
    }
    // Reads and writes this component after the request: a use after free when the
    // request destroyed the scene at once.
    void ask() {
        asked_ = true;
        request_(engine());
        Scene* now = engine().scene();
        seen_.sceneAfterRequest = now ? now->name() : "";
        seen_.askerAlive = alive_ && &scene() == now;
    }

    From from_;
    Request request_;
    Seen& seen_;
    bool asked_ = false;
    bool alive_ = true;
};

// A scene named "Next" with an object "Marker".
std::unique_ptr<Scene> nextScene(Engine& e) {
    auto scene = std::make_unique<Scene>(e, "Next");
    scene->createObject("Marker");
    return scene;
}

struct SceneChangeTest : ::testing::Test {
    std::filesystem::path content;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        content = std::filesystem::path(::testing::TempDir()) /
                  ("scene_change_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(content / "Scenes");
        std::ofstream(content / "Scenes" / "Next.scene.json") << R"({"objects": [{"name": "Marker"}]})";
        engine = std::make_unique<Engine>(platform, EngineConfig{content});
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(content);
    }
    void frame() { engine->step(millis(16)); }
};

}  // namespace

TEST_F(SceneChangeTest, ChangeAskedDuringAStepIsMadeAtItsEndWithoutDestroyingTheAsker) {
    struct Case {
        const char* name;
        Request request;
    };
    const Case requests[] = {
        {"setScene", [](Engine& e) { e.setScene(nextScene(e)); }},
        {"newScene", [](Engine& e) { e.newScene("Next").createObject("Marker"); }},
        {"loadSceneNow", [](Engine& e) { EXPECT_TRUE(e.loadSceneNow("Next")); }},
        {"loadScene", [](Engine& e) { e.loadScene("Next"); }},
    };
    for (Asker::From from : {Asker::From::Update, Asker::From::Routine}) {
        for (const Case& c : requests) {
            SCOPED_TRACE(std::string(c.name) + (from == Asker::From::Update ? " from an update" : " from a routine"));
            SetUp();
            Seen seen;
            engine->newScene("Old").createObject("Asker")->addComponent<Asker>(from, c.request, seen);
            for (int i = 0; i < 3 && seen.sceneAfterRequest.empty(); ++i) frame();

            EXPECT_EQ(seen.sceneAfterRequest, "Old") << "the scene stays until the step ends";
            EXPECT_TRUE(seen.askerAlive);
            ASSERT_NE(engine->scene(), nullptr);
            EXPECT_EQ(engine->scene()->name(), "Next") << "and is replaced when it ends";
            EXPECT_EQ(seen.destroyed, 1);
            GameObject* marker = engine->scene()->find("Marker");
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->activeInHierarchy()) << "the new scene is started";
            EXPECT_FALSE(engine->sceneChangePending());
        }
    }
}

TEST_F(SceneChangeTest, LastChangeOfAStepWinsAndTheSupersededAreLogged) {
    LogCapture log(engine->log());
    Seen seen;
    Request several = [](Engine& e) {
        Scene& first = e.newScene("First");
        e.setScene(nextScene(e));
        first.createObject("Late");  // still valid until the step ends, though superseded
        EXPECT_FALSE(e.loadSceneNow("Nowhere")) << "a scene that does not load leaves the queue as it is";
    };
    engine->newScene("Old").createObject("Asker")->addComponent<Asker>(Asker::From::Update, several, seen);
    frame();

    EXPECT_EQ(seen.sceneAfterRequest, "Old");
    ASSERT_NE(engine->scene(), nullptr);
    EXPECT_EQ(engine->scene()->name(), "Next");
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{
                  "the scene change to \"First\" is superseded by the change to \"Next\" before it was made"});
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("Nowhere.scene.json"), std::string::npos);
}

TEST_F(SceneChangeTest, ChangeAskedByAHookOfASceneBeingInstalledWaitsForTheNextStep) {
    int created = 0;
    struct AsksOnCreate : Component {
        int* count = nullptr;
        void onCreate() override {
            ++*count;
            engine().setScene(nextScene(engine()));
        }
    };
    auto scene = std::make_unique<Scene>(*engine, "First");
    for (const char* name : {"A", "B"}) scene->createObject(name)->addComponent<AsksOnCreate>()->count = &created;
    LogCapture log(engine->log());
    engine->setScene(std::move(scene));

    ASSERT_NE(engine->scene(), nullptr);
    EXPECT_EQ(engine->scene()->name(), "First");
    EXPECT_EQ(created, 2) << "the scene being installed is started to the end";
    EXPECT_TRUE(engine->sceneChangePending());
    frame();
    ASSERT_NE(engine->scene(), nullptr);
    EXPECT_EQ(engine->scene()->name(), "Next");
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << "the second request superseded the first";
}
