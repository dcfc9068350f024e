// A seeded random player for the headless game. It plays the demo game (the content
// the build assembles) or the test game of tests/data/game with events drawn from its
// own random source: taps on touch areas and buttons that a finger can reach now, taps
// at random points, swipes, waits on the virtual clock, the developer keys, the back
// arrow, quitting the program at any moment and starting it again with "Continue".
// The simulated advertisements are handled the way the window front end routes a
// finger: while one covers the screen, taps reach only its close button.
//
// After every frame and event it checks that no error line reached the engine's log,
// that the input block is not held longer than the longest legitimate sequence, and
// that the progress and sound settings files parse; after "Continue" that the
// inventory shows what the progress file holds; and a few invariants of the game
// (MonkeyOptions). A failure names the seed, the event number and the event, and the
// same seed plays the same events again: only the virtual clock runs, nothing sleeps
// and nothing reads the wall clock (the local time is fixed). A sanitizer report ends
// the process; a callback names the event first.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "tests/monkey/monkey_random.h"

namespace engine {
class GameObject;
class HeadlessRunner;
class PictureCache;
class Scene;
}  // namespace engine
class GameContent;
class GameManager;

enum class MonkeyGame { Demo, Test };
// When the developer key O (solve the open view's puzzle) may be pressed: at any
// moment, only while the input is free (no sequence running), or never.
enum class MonkeyAutoClear { Any, AtRest, Never };

struct MonkeyOptions {
    MonkeyGame game = MonkeyGame::Demo;
    std::uint64_t seed = 1;
    long events = 1000;
    MonkeyAutoClear autoClear = MonkeyAutoClear::Any;
    // Invariants beyond the log, the block and the files: whenever the input is free,
    // the stack of open views agrees with what is shown; the mixer plays at the levels
    // the sound sliders show; the hint window's pointing hand is up only over the
    // opened position hint's picture in view.
    bool checkViews = true;
    bool checkSoundLevels = true;
    bool checkHintHand = true;
    // Print every event as it is played (1), the state after it (2), and every log
    // line (3): a replay's view of what happened.
    int trace = 0;
    // The longest stretch of virtual time the input block may stay on while no
    // advertisement covers the screen. The longest legitimate one is the ending: 0.4 s,
    // 0.8 s and the 2 s fade-out under the block, then the wait of up to 5 s for the
    // interstitial, 8.2 s in all; a solved view that enters the view behind it takes
    // about 3 s. A block that is never released (a sequence ended by an error) stays
    // on for good.
    int blockLimitMs = 10000;
};

struct MonkeyFailure {
    std::uint64_t seed = 0;
    long event = 0;          // 1-based; 0 before the first event (the first start)
    std::string eventText;
    std::string what;
    std::string state;       // scene, room, open views, block, inventory
    std::vector<std::string> recentEvents;
    std::vector<std::string> recentLog;
    std::string replay;      // the command that plays it again
    std::string report() const;
};

struct MonkeyStats {
    long events = 0;
    std::map<std::string, long> kinds;     // events played, by kind
    std::map<std::string, long> warnings;  // warning lines, by text
    long starts = 0;                       // program starts (first, quit, continue)
    long endings = 0;                      // times the ending screen came up
    long continues = 0;                    // continues that reached the game
    long adsClosed = 0;                    // full-screen advertisements closed by the player
    long rewards = 0;                      // of which rewarded ones watched to their reward
    std::size_t mostCleared = 0;           // the longest clear list seen
    engine::Micros longestBlock = 0;
    std::string longestBlockEvent;
    std::string summary() const;
};

class Monkey {
public:
    explicit Monkey(MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays the events; the first failure ends the run.
    std::optional<MonkeyFailure> run();
    const MonkeyStats& stats() const { return stats_; }
    // Where the game keeps its progress and sound settings files during the run.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // One line per event played, with the state after it: two runs of one seed that
    // play the same game give equal journals.
    const std::vector<std::string>& journal() const { return journal_; }
    void keepJournal(bool on) { keepJournal_ = on; }

private:
    struct Target {
        engine::GameObject* object;
        engine::Vec2 point;
    };

    // The program's life: started on the saved files as they are, and ended.
    void boot();
    void shutDown();
    // Frames on the virtual clock, each followed by the per-frame checks.
    void advance(int ms);
    void frame(engine::Micros dt);
    void afterFrame(engine::Micros dt);
    // A finger: through the advertisement overlay when one is up, else to the game.
    void fingerTap(engine::Vec2 pixel, std::string& text);
    void tapGame(engine::Vec2 pixel);

    void playEvent(std::string& text);
    void tapTarget(std::string& text);
    void tapPoint(std::string& text);
    void swipe(std::string& text);
    void waitEvent(std::string& text);
    void keyEvent(std::string& text);
    void backArrow(std::string& text);
    void quitEvent(std::string& text);
    void continueEvent(std::string& text);
    void resizeEvent(std::string& text);

    std::vector<Target> reachableTargets(std::size_t wanted);
    engine::Vec2 randomPoint();

    // Checks.
    void onLogLine(const engine::LogLine& line);
    void checkFiles();
    void checkInventoryAgainstProgress();
    void checkViews();
    void checkSoundLevels();
    void checkHintHand();
    void fail(std::string what);

    GameManager* gm();
    std::string describeState();
    std::string progressPath() const;
    std::string journalLine(const std::string& text);

    MonkeyOptions options_;
    MonkeyRandom random_;
    std::filesystem::path contentRoot_;
    std::string sceneName_;
    std::string title_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<GameContent> testContent_;
    // Decoded pictures shared by the program's starts (all read the same content).
    std::shared_ptr<engine::PictureCache> pictures_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    engine::Scene* gmScene_ = nullptr;
    engine::Ref<GameManager> gm_;

    long event_ = 0;
    std::string eventText_;
    std::optional<MonkeyFailure> failure_;
    engine::Micros blocked_ = 0;
    bool endingShown_ = false;
    std::deque<std::string> recentEvents_;
    std::deque<std::string> recentLog_;
    MonkeyStats stats_;
    bool keepJournal_ = false;
    std::vector<std::string> journal_;
};

// The monkey's options from the environment: MONKEY_GAME (demo, test), MONKEY_SEED,
// MONKEY_EVENTS, MONKEY_KEY_O (any, rest, never), MONKEY_SKIP (views, sound, hand:
// checks left out, comma-separated), MONKEY_TRACE (1 to 3), MONKEY_BLOCK_LIMIT_MS;
// empty when MONKEY_SEED is unset. MONKEY_SEED may be a range "FIRST-LAST"; `seeds`
// gets every seed of it.
std::optional<MonkeyOptions> monkeyOptionsFromEnvironment(std::vector<std::uint64_t>& seeds, std::string& error);
