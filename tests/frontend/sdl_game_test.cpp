// The test game (tests/data/game) in the SDL front end, offscreen: the camera
// fitting's letterbox bars, mouse events pushed into SDL reaching a title button or
// being swallowed by the block panel, the window's close button ending a run at
// once in the middle of a sequence, and scripted runs on both backends stopping
// with a clear message at a wrong expectation. Also the SDL_mixer output on SDL's
// dummy sound driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/sdl/sdl_audio_output.h"
#include "engine/platform/tap_point.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/game_content.h"
#include "tests/support/game_shown.h"

using namespace engine;

namespace {

// 540 x 1200 is taller than 1:2: the world and UI cameras get a centred band of
// 90 % of the height (60-pixel bars above and below); the fade camera keeps the
// whole screen.
struct SdlGameTest : ::testing::Test {
    // Declared before the runner, so it is destroyed after it: the runner is given this content's
    // root and data folder and must not outlive them.
    GameContent content;
    std::unique_ptr<SdlRunner> runner;
    // Not owned: it is found in the runner's scene, so it must not be used once the runner has
    // been reset.
    GameManager* gm = nullptr;

    // The order matters: the content is on disk before the runner is given its root, and the data
    // folder and the game's types are set before the scene is loaded. A fatal failure here makes
    // GoogleTest skip the test body, so the tests use gm without checking it.
    void SetUp() override {
        content.writeTestGame();
        runner = offscreenRunner(content.root(), {540, 1200});
        runner->platform().setDataFolder(content.dataFolder().string());
        registerGameTypes(runner->engine().types());
        ASSERT_TRUE(runner->engine().loadSceneNow("Game"));
        gm = findGameManager(*runner->scene());
        ASSERT_NE(gm, nullptr);
        runner->frames(1);
    }
    GameObject* find(const char* path) { return runner->scene()->find(path); }
    // Works out where a tap would hit the object at the current screen size. A missing object or
    // one without a tap point is recorded as a failure, but the test goes on with (0, 0), so a
    // later click would land in the corner.
    Vec2 tapPoint(const char* path) {
        GameObject* o = find(path);
        std::optional<Vec2> p = o ? tapPointOf(*runner->scene(), runner->platform().screenSize(), *o) : std::nullopt;
        EXPECT_TRUE(p.has_value()) << path;
        return p.value_or(Vec2{0, 0});
    }
    void pushMouse(Uint32 type, Vec2 at) { pushMouseButton(type, at); }
    // Only queues the press and the release; the game sees them when the runner next runs, so a
    // test has to run it on before checking the effect.
    void click(Vec2 at) {
        pushMouse(SDL_MOUSEBUTTONDOWN, at);
        pushMouse(SDL_MOUSEBUTTONUP, at);
    }
};

TEST_F(SdlGameTest, LetterboxBarsStayBlackAndTheFadeCoversThem) {
    runner->advance(2000);  // the title has faded in
    {
        Screen s(*runner);
        // 10 % of 1200 is left for the bars, 60 pixels each: rows 0 to 59 and 1140 to 1199. Rows
        // 30 and 1170 lie in the middle of them, clear of the edges.
        EXPECT_TRUE(near(s.at(270, 30), {0, 0, 0})) << str(s.at(270, 30));
        EXPECT_TRUE(near(s.at(270, 1170), {0, 0, 0}));
        // The wider tolerance makes this check stricter, not looser: at least one channel must
        // differ from black by more than 8.
        EXPECT_FALSE(near(s.at(270, 600), {0, 0, 0}, 8)) << "the picture inside the band";
    }
    // The record of the drawn frame says what the pixels show.
    GameObject* newGame = find("UI/Title/NewGame");
    EXPECT_TRUE(runner->lastFrame().visible(*newGame)) << runner->lastFrame().visibility(*newGame).reason;
    // The colour is set directly on the panel. White, because a black fade could not be told from
    // the black bars it has to cover.
    Image* fade = find("FadeUI/FadePanel")->getComponent<Image>();
    fade->setColor({1, 1, 1, 1});
    runner->frames(1);
    Screen s(*runner);
    EXPECT_TRUE(near(s.at(270, 30), {255, 255, 255})) << str(s.at(270, 30));
    EXPECT_TRUE(near(s.at(270, 600), {255, 255, 255}));
    // The button itself has not changed since it was visible; the drawn record must notice the
    // opaque image over it and name that image as the reason. The record is of the last frame,
    // hence the frame run after the colour was set.
    EXPECT_EQ(runner->lastFrame().visibility(*newGame).reason, "covered by FadeUI/FadePanel");
}

TEST_F(SdlGameTest, MouseClickReachesTheButtonUnlessTheBlockPanelTakesIt) {
    runner->advance(2000);
    // Taken once and used for both clicks, so the block panel is the only thing that differs
    // between the two outcomes.
    Vec2 newGame = tapPoint("UI/Title/NewGame");

    gm->Block(true);
    click(newGame);
    // Here the wait is meant to run out without the game screen coming up. The title must still be
    // active afterwards, or the second click would have no button to reach.
    EXPECT_FALSE(runUntilGameShown(*runner, 10000)) << "the block panel swallowed the click";
    EXPECT_TRUE(find("UI/Title")->activeInHierarchy());
    EXPECT_FALSE(find("UI/Game")->activeInHierarchy());

    gm->Block(false);
    click(newGame);
    EXPECT_TRUE(runUntilGameShown(*runner)) << "the click started the game";
    EXPECT_TRUE(find("UI/Game")->activeInHierarchy());
}

TEST_F(SdlGameTest, TheWindowsCloseButtonEndsTheRunAtOnceInTheMiddleOfASequence) {
    runner->advance(2000);
    click(tapPoint("UI/Title/NewGame"));
    // Long enough for the queued click to be handled, short enough to stop inside the start
    // sequence. The assertion that follows guards this: if the sequence became shorter, the test
    // would fail there and not go on to test an idle game.
    runner->advance(400);
    ASSERT_TRUE(gm->starting()) << "the start sequence runs";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // The quit event is already waiting in the queue when the run starts. The time checked is wall
    // time, not game time.
    const RunStats stats = runner->run(10.0);
    EXPECT_LT(stats.wallSeconds, 2.0) << "the close button ends the run at once";
    // Resetting before the folder is read means that files written while the game is torn down are
    // checked too. From here gm dangles; content is still alive.
    runner.reset();  // the game goes as the program ends
    // Whatever the game has written by then is whole (the headless monkey quits at
    // random moments of the whole game and checks the same).
    for (const auto& entry : std::filesystem::directory_iterator(content.dataFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a save left half-written: " << name;
        std::ifstream in(entry.path());
        // With exceptions turned off, the parser returns a discarded value for broken, cut-off or
        // empty input. A folder without files passes: the check is about what was written, not
        // that something was.
        EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded()) << name << " is not whole";
    }
}

// Six steps on seven lines: the comment line is no step but counts in the line numbers of
// messages.
const char* const kWalk =
    "# the title, then the game\n"
    "expect active UI/Title\n"
    "wait 2000\n"
    "tap UI/Title/NewGame\n"
    "wait 10000 until active UI/Game\n"
    "expect active UI/Game\n"
    "expect inactive UI/Title\n";

TEST_F(SdlGameTest, ScriptPlaysAndStopsAtTheFirstWrongExpectation) {
    std::filesystem::path shot = content.dataFolder() / "shot.png";
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(std::string(kWalk) + "screenshot " + shot.string() +
                                "\nexpect progress clear NoSuchView\nexpect active UI/Title\n",
                            "walk.txt", script, error))
        << error;
    SdlScriptHost host(*runner);
    ScriptResult r = runScript(script, host);
    EXPECT_FALSE(r.ok);
    // The six steps of the walk and the screenshot; the failed step is not counted.
    EXPECT_EQ(r.stepsRun, 7);
    EXPECT_EQ(r.message.rfind("walk.txt:9: expect progress clear NoSuchView: no progress file", 0), 0u) << r.message;
    // The steps before the failure had their effect.
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ScriptRunnerTest, HeadlessRunOfTheTestGame) {
    GameContent content;
    content.writeTestGame();
    HeadlessRunner runner(EngineConfig{content.root()}, {1080, 1920});
    runner.platform().setDataFolder(content.dataFolder().string());
    registerGameTypes(runner.engine().types());
    ASSERT_TRUE(runner.engine().loadSceneNow("Game"));
    HeadlessScriptHost host(runner);

    struct Case {
        // The script to run, except in the first case, where the walk takes its place. It runs
        // alone, so its line numbers start at 1.
        std::string tail;
        bool ok;
        // Compared whole, not as a prefix; empty when the script passes.
        std::string message;
    };
    // Each case runs on from where the previous left the game.
    const Case cases[] = {
        {"", true, ""},
        {"expect inactive UI/Game\n", false, "walk.txt:1: expect inactive UI/Game: it is active"},
        {"expect active UI/Nope\n", false, "walk.txt:1: expect active UI/Nope: no object at UI/Nope in the scene Game"},
        {"expect visible UI/Title\n", false, "walk.txt:1: expect visible UI/Title: not visible: not drawn: it is inactive"},
        {"expect hidden UI/Title\nexpect visible UI/Game\nexpect hidden UI/Game\n", false,
         "walk.txt:3: expect hidden UI/Game: it is visible"},
        {"expect hidden UI/Nope\n", false, "walk.txt:1: expect hidden UI/Nope: no object at UI/Nope in the scene Game"},
        {"expect no-progress clear NoSuchView\ntap UI/Title/NewGame\n", false,
         "walk.txt:2: tap UI/Title/NewGame: cannot tap it: inactive"},
        // A wait for a condition ends as soon as it holds, and fails when it never does.
        {"wait 100 until active UI/Game\nwait 500 until inactive UI/Game\n", false,
         "walk.txt:2: wait 500 until inactive UI/Game: still active after 500 ms"},
        {"wait 200 until active UI/Nope\n", false,
         "walk.txt:1: wait 200 until active UI/Nope: no object at UI/Nope in the scene Game"},
    };
    bool first = true;
    for (const Case& c : cases) {
        Script script;
        std::string error;
        std::string text = first ? std::string(kWalk) : c.tail;
        first = false;
        ASSERT_TRUE(parseScript(text, "walk.txt", script, error)) << error;
        const Micros before = runner.engine().clock().now();
        ScriptResult r = runScript(script, host);
        EXPECT_EQ(r.ok, c.ok) << text << r.message;
        EXPECT_EQ(r.message, c.message);
        // Picks the first case by its address, which works only because the loop variable is a
        // reference. Run to their full length, the walk's waits would take 2000 + 10000 ms, so
        // staying under 8000 shows that the second one ended early.
        if (&c == &cases[0]) {
            EXPECT_LT(runner.engine().clock().now() - before, millis(8000)) << "the wait ended when the game screen came up";
        }
    }
}

TEST(ScriptRunnerTest, ProgressExpectationsReadTheProgressFile) {
    GameContent content;
    HeadlessRunner runner(EngineConfig{content.root()});
    runner.platform().setDataFolder(content.dataFolder().string());
    runner.engine().newScene("Empty");
    HeadlessScriptHost host(runner);
    // Parses and runs the text as a script of its own, on the shared host; files written between
    // two calls are seen by the second.
    auto run = [&](const std::string& text) {
        Script script;
        std::string error;
        EXPECT_TRUE(parseScript(text, "p.txt", script, error)) << error;
        return runScript(script, host);
    };
    // Without a file the two forms differ: "no-progress" holds, while "progress" fails.
    EXPECT_TRUE(run("expect no-progress clear Box\n").ok) << "no file yet: nothing recorded";
    EXPECT_FALSE(run("expect progress clear Box\n").ok);

    // A second save file that holds no progress lists: the expectations must read the other one.
    // Each temporary stream is closed at the end of its statement, so the file is complete before
    // a script reads it.
    std::ofstream(content.dataFolder() / "SaveData_System.json") << R"({"bgmMute":false})";
    std::ofstream(content.dataFolder() / "SaveData_Test.json")
        << R"({"clear":["Box"],"after":[],"itemGet":["Key"],"itemUse":[],"inventory":["Key"]})";
    ScriptResult r = run("expect progress clear Box\nexpect progress inventory Key\nexpect no-progress itemUse Key\n"
                         "expect progress after Box\n");
    EXPECT_EQ(r.message, "p.txt:4: expect progress after Box: missing from \"after\" of SaveData_Test.json ([])");
    // With another title selected, the file of the first one must not be used.
    EXPECT_EQ(run("title Other\nexpect progress clear Box\n").message.rfind("p.txt:2: expect progress clear Box: no progress file", 0), 0u);

    // Replaces the good file. The title chosen by the previous script does not carry over: this
    // run reads SaveData_Test.json again.
    std::ofstream(content.dataFolder() / "SaveData_Test.json") << "{broken";
    EXPECT_NE(run("expect progress clear Box\n").message.find("is not a JSON object"), std::string::npos);

    // A failed step prints the list, which must not recurse 100000 deep.
    std::ofstream(content.dataFolder() / "SaveData_Test.json")
        << R"({"clear": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
    // The text is well-formed JSON with an object at the top, so it is the depth limit that has to
    // refuse it.
    EXPECT_NE(run("expect progress clear Box\n").message.find("is nested deeper than 16 levels"), std::string::npos);
}

TEST(ScriptRunnerTest, BadLinesAreRefusedWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 10\njump UI\n", "walk.txt:2: unknown step 'jump'"},
        {"key Q9\n", "walk.txt:1: unknown key 'Q9'"},
        {"wait soon\n", "walk.txt:1: wait needs milliseconds"},
        {"expect progress done Key\n", "walk.txt:1: unknown progress list 'done'"},
        {"expect seen UI\n", "walk.txt:1: unknown expectation 'seen'"},
        {"expect hidden\n", "walk.txt:1: expect hidden needs an object path"},
        {"# ok\n\ntap\n", "walk.txt:3: tap needs an object path or x,y"},
        {"tapsprite Coin\n", "walk.txt:1: tapsprite needs a sprite name and an object path"},
        {"wait 100 until\n", "walk.txt:1: wait <ms> takes nothing after it but 'until active <path>'"},
        {"wait 100 until shown UI\n", "walk.txt:1: wait <ms> takes nothing after it but 'until active <path>'"},
        {"wait 100 for UI\n", "walk.txt:1: wait <ms> takes nothing after it but 'until active <path>'"},
        {"wait until active UI\n", "walk.txt:1: wait needs milliseconds"},
    };
    for (auto& [text, want] : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(text, "walk.txt", s, error)) << text;
        EXPECT_EQ(error.rfind(want, 0), 0u) << error;
    }
    Script s;
    std::string error;
    // The accepted counterparts: a space after the comma of a point, a space inside an object
    // path, and a known key.
    ASSERT_TRUE(parseScript("tap 10.5, 20\ntap UI/A B\nkey O\n", "walk.txt", s, error)) << error;
    EXPECT_EQ(s.steps[0].kind, ScriptStepKind::TapPoint);
    EXPECT_FLOAT_EQ(s.steps[0].point.x, 10.5f);
    EXPECT_EQ(s.steps[1].target, "UI/A B");
    EXPECT_EQ(s.steps[2].key, Key::O);
}

TEST(SdlAudioOutputTest, VoicesOnTheDummyDevice) {
    // Has to come before the output is opened, as SDL chooses its audio driver when the audio is
    // started.
    useDummyDrivers();
    GameContent content;
    content.sound("a.wav");
    Log log;
    std::unique_ptr<SdlAudioOutput> out = SdlAudioOutput::open(log);
    ASSERT_NE(out, nullptr);
    auto clip = std::make_shared<AudioClip>("a", (content.root() / "a.wav").string());
    out->start(1, clip, true, 0.5f);
    EXPECT_TRUE(out->mainVoiceActive(1));
    // SDL_mixer volumes run from 0 to 128, so a gain of 0.5 gives 64.
    EXPECT_EQ(out->mainVolume(1), 64);
    out->setGain(1, 0.0f);
    EXPECT_EQ(out->mainVolume(1), 0);
    out->pause(1);
    EXPECT_TRUE(out->mainVoiceActive(1)) << "a paused voice still exists";
    out->stop(1);
    EXPECT_FALSE(out->mainVoiceActive(1));

    auto missing = std::make_shared<AudioClip>("gone", (content.root() / "gone.wav").string());
    out->start(2, missing, true, 1.0f);  // logged, silent, no crash
    EXPECT_FALSE(out->mainVoiceActive(2));
}

TEST(SdlAudioOutputTest, WavHeadersClaimingMoreThanTheFileHoldsAreNotDecoded) {
    useDummyDrivers();
    GameContent content;
    Log log;
    LogCapture capture(log);
    std::unique_ptr<SdlAudioOutput> out = SdlAudioOutput::open(log);
    ASSERT_NE(out, nullptr);
    // RIFF numbers are little-endian: 16 becomes the bytes 10 00 00 00 in hex. The braced list
    // keeps the zero bytes, where a C string would end at the first one.
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // Mono 16-bit at 8000 Hz; the samples claim 2 GB and are 8 bytes. The decoder would
    // reserve the 2 GB first. It goes by the bytes, so the name does not matter.
    const std::string chunks = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
                               std::string("\x02\x00\x10\x00", 4) + "data" + le32(0x7ffffff0) + std::string(8, '\0');
    // The RIFF size itself is true: 4 bytes for "WAVE" and 40 for the chunks make 44. Only the
    // size of the data chunk is false, so that is what the check has to catch.
    const std::string wav = "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
    // A new source number for each file, so a voice left from one cannot be taken for the next;
    // after the loop it is 3, for the AIFF file.
    int source = 1;
    for (const char* name : {"lie.wav", "lie.ogg"}) {
        SCOPED_TRACE(name);
        std::ofstream(content.root() / name, std::ios::binary) << wav;
        // Cleared so that the message about the previous file cannot satisfy the checks for this
        // one.
        capture.clear();
        out->start(source, std::make_shared<AudioClip>("lie", (content.root() / name).string()), false, 1.0f);
        EXPECT_FALSE(out->mainVoiceActive(source++));
        EXPECT_TRUE(capture.contains("claims 2147483632 bytes, more than the file holds"));
        EXPECT_TRUE(capture.contains(name));
    }
    // The decoder takes AIFF too and reserves what its header claims (about 4 GB here);
    // clips are WAV or Ogg, so nothing else is handed to it.
    std::ofstream(content.root() / "lie.aiff.wav", std::ios::binary)
        << "FORM" << std::string("\x00\x00\x00\x2e", 4) << "AIFFCOMM" << std::string("\x00\x00\x00\x12", 4)
        << std::string("\x00\x01\xff\xff\xff\xf0\x00\x10\x40\x0e\xac\x44\x00\x00\x00\x00\x00\x00", 18)
        << "SSND" << std::string("\xff\xff\xff\xf0", 4) << std::string(8, '\0');
    capture.clear();
    // The name ends in .wav, but the file starts with "FORM": it must be refused by its content.
    out->start(source, std::make_shared<AudioClip>("aiff", (content.root() / "lie.aiff.wav").string()), false, 1.0f);
    EXPECT_FALSE(out->mainVoiceActive(source));
    EXPECT_TRUE(capture.contains("neither a WAV nor an Ogg file"));
}

}  // namespace
