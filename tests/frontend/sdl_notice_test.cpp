// The notice that progress cannot be saved, as the player meets it in the demo game:
// the data folder stops taking files, the next step of progress brings the notice up,
// and at every screen shape it is drawn inside the game's area, clear of the corner
// buttons, in text at least the notice's minimum size, over the room, and gone again
// after its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/notice.h"
#include "engine/core/scene.h"
#include "engine/platform/tap_point.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "progress/save_manager.h"
#include "tests/frontend/frontend_fixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int brightness(Rgba c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

TEST(SdlNotice, ProgressThatCannotBeSavedIsToldOverTheRoomAtEveryShape) {
    const ScreenSize shapes[] = {{540, 960}, {540, 1260}, {720, 960}, {960, 540}};
    for (ScreenSize screen : shapes) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const fs::path data = fs::temp_directory_path() / ("escape-notice-" + std::to_string(::getpid()) + "-" +
                                                              std::to_string(screen.width) + "x" +
                                                              std::to_string(screen.height));
        fs::remove_all(data);
        fs::create_directories(data);

        auto runner = offscreenRunner(ESCAPE_DEMO_CONTENT, screen);
        runner->platform().setDataFolder(data.string());
        registerGameTypes(runner->engine().types());
        ASSERT_TRUE(runner->engine().loadSceneNow("Main"));
        Scene& scene = *runner->scene();
        auto tap = [&](const std::string& path) {
            GameObject* o = scene.find(path);
            ASSERT_NE(o, nullptr) << path;
            std::optional<Vec2> p = tapPointOf(scene, screen, *o);
            ASSERT_TRUE(p.has_value()) << path;
            runner->tapAt(*p);
        };
        runner->advance(1500);
        tap("UI/Title/NewGame");
        runner->advance(7000);
        ASSERT_TRUE(scene.find("UI/Game")->activeInHierarchy());
        ASSERT_FALSE(runner->engine().notices().current().has_value()) << "the new game's save landed";
        // The data folder turns into a plain file: no progress file can be written in
        // it from now on, whoever runs the test.
        fs::remove_all(data);
        std::ofstream(data) << "not a folder";
        // The next step of progress, as every puzzle records one.
        GameManager* gm = findGameManager(scene);
        ASSERT_TRUE(gm && gm->SaveMGR());
        gm->SaveMGR()->Save_Clear("Desk");
        runner->frames(1);
        const std::optional<std::string> text = runner->engine().notices().current();
        ASSERT_TRUE(text.has_value()) << "the failed save told the player nothing";

        const Rect area = runner->gameArea();
        const SdlNotice::Layout l =
            runner->notice()->layout(*text, area, runner->controlsBottomNearTop(area), screen);
        EXPECT_GE(l.pixelSize, SdlNotice::kMinPixelSize);
        EXPECT_GE(l.strip.x, 0.0f);
        EXPECT_LE(l.strip.x + l.strip.width, static_cast<float>(screen.width));
        EXPECT_GE(l.strip.y, area.y);
        EXPECT_LE(l.strip.y + l.strip.height, area.y + area.height * 0.3f) << "near the top, above the room's middle";
        for (const char* control : {"UI/Game/HintButton", "UI/Game/Setting"}) {
            GameObject* o = scene.find(control);
            ASSERT_TRUE(o && o->activeInHierarchy()) << control;
            std::array<Vec2, 4> q;
            ASSERT_TRUE(uiScreenCorners(*o->getComponent<RectTransform>(), screen, q));
            const Rect r{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
            EXPECT_FALSE(overlaps(l.strip, r)) << "the notice covers " << control;
        }

        // Drawn: the dark strip with light text on it, over whatever the room shows.
        {
            Screen s(*runner);
            ASSERT_TRUE(s.ok());
            int dark = 0, light = 0;
            const int y = static_cast<int>(l.text.y + l.text.height * 0.5f);
            for (int x = static_cast<int>(l.text.x); x < static_cast<int>(l.text.x + l.text.width); ++x) {
                const int b = brightness(s.at(x, y));
                dark += b < 60;
                light += b > 200;
            }
            EXPECT_GT(dark, 0) << "no strip under the text";
            EXPECT_GT(light, 0) << "no text on the strip";
            EXPECT_LT(brightness(s.at(static_cast<int>(l.strip.x) + 2, static_cast<int>(l.strip.y) + 3)), 60);
        }
        runner->advance(static_cast<int>(Notices::kShownFor / 1000) + 100);
        EXPECT_FALSE(runner->engine().notices().current().has_value());
        {
            Screen s(*runner);
            EXPECT_GT(brightness(s.at(static_cast<int>(l.strip.x) + 2, static_cast<int>(l.strip.y) + 3)), 60)
                << "the strip is still drawn after its time";
        }
        runner.reset();
        fs::remove_all(data);
    }
}
