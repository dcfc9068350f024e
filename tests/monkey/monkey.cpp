/*
 * Plays the game with seeded random input on the headless engine and stops at the first sign that
 * it has broken. After a boot, run() repeats one cycle: a weighted draw picks an event, the event
 * feeds input and steps frames, and checks then read the files, view stack, sound levels and hint
 * hand. Two more watchers work while frames run: one times the input block, the other reads the
 * game's log lines. They all report through fail(), which keeps the first failure, so loops and
 * events test failure_ to end early. The random choices share one generator, so adding, removing
 * or reordering a draw changes what existing seeds play.
 */
#include "tests/monkey/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ads/simulated_ad_network.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/image.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/tap_point.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "game/object_call.h"
#include "hints/hand.h"
#include "hints/hint_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"
#include "tests/support/game_content.h"

#if defined(__SANITIZE_ADDRESS__) || defined(ESCAPE_SANITIZE_UNDEFINED)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace fs = std::filesystem;
using engine::Micros;
using engine::Vec2;

namespace {

constexpr Micros kFrame = engine::HeadlessRunner::kFrameMicros;
// These tails go into a failure report. Older entries drop off the front, so a long run does not
// grow them.
constexpr std::size_t kRecentEvents = 24;
constexpr std::size_t kRecentLog = 40;
// Limits the distinct warning texts in the statistics. Once it is reached, known texts still count
// up but new ones are not added, so warnings with changing numbers cannot fill the map.
constexpr std::size_t kMaxWarningTexts = 400;
constexpr std::size_t kMaxTargetTries = 12;
// Loading after "Continue" (fade, pictures, atlases, music) takes a few seconds; this
// is far beyond it.
constexpr int kContinueLimitMs = 30000;

// Error lines that a correct game writes while the monkey plays: none so far. Every
// error line is a fault (broken content, a lost write, a sequence that could not go
// on); refusals of what the player may legitimately do are warnings.
constexpr std::array<const char*, 0> kAllowedErrors = {};
// Warnings are refusals and guards, most of them reachable by a player (a title button
// pressed twice during the fade) or by the developer keys (O in a room with no view
// open). These few only come from a game whose state has come apart: the back arrow
// is shown only while a view is open.
constexpr std::array<const char*, 1> kBrokenStateWarnings = {"ArrowMove(Back) with no close-up view open"};

// Phone screens of several aspects (the cameras are fitted to each), and a tablet.
constexpr std::array<engine::ScreenSize, 5> kScreens = {
    engine::ScreenSize{1080, 1920}, engine::ScreenSize{1080, 2340}, engine::ScreenSize{1242, 2688},
    engine::ScreenSize{750, 1334}, engine::ScreenSize{1536, 2048}};

// What a sanitizer report or a crash prints before the process ends: the event being
// played, written by playEvent before the event runs.
char g_current[2048] = "";

// Runs inside a signal handler or a sanitizer's death callback, where the heap and stdio may be in
// a broken state. It therefore uses a bare write of a buffer that was filled beforehand.
[[maybe_unused]] void printCurrent() {
    const std::size_t n = std::char_traits<char>::length(g_current);
    if (n) (void)!::write(2, g_current, n);
}

// The handlers belong to the process, not to one Monkey. The flag lets each constructor call this
// while the installation happens once.
void installDeathNote() {
    static bool installed = false;
    if (installed) return;
    installed = true;
#if defined(__SANITIZE_ADDRESS__) || defined(ESCAPE_SANITIZE_UNDEFINED)
    __sanitizer_set_death_callback(printCurrent);
    // The undefined-behaviour runtime is a library of its own with its own callback.
    if (void* ubsan = ::dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using SetCallback = void (*)(void (*)());
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so nothing is
        // loaded here. Asking that handle for the symbol reaches this runtime's own copy of the
        // function.
        if (auto set = reinterpret_cast<SetCallback>(::dlsym(ubsan, "__sanitizer_set_death_callback"))) set(printCurrent);
    }
#else
    // Without the sanitizers a crash is a signal: the note, then the default action.
    struct sigaction action {};
    action.sa_handler = [](int sig) {
        printCurrent();
        // With the default action restored, raising the signal again ends the process with its
        // true cause, so the parent sees a crash and not a normal exit. The signal is blocked
        // while its handler runs, so the raise takes effect when the handler returns.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    };
    // Entering the handler already puts the default action back, so the same signal cannot run the
    // handler a second time.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &action, nullptr);
#endif
}

// The names must stay the ones monkeyOptionsFromEnvironment accepts for MONKEY_GAME, since
// replayCommand writes them into the command.
const char* gameName(MonkeyGame g) { return g == MonkeyGame::Demo ? "demo" : "test"; }

// The command that plays a seed again up to and including the event.
std::string replayCommand(const MonkeyOptions& o, long event) {
    // The event number becomes the event count, so a replay ends where the failure happened.
    // Options are added below only where they differ from the default; a new option that changes
    // play or checks needs a line here and one in the parser, or a replay would run under other
    // rules.
    std::string env = std::string("MONKEY_GAME=") + gameName(o.game) + " MONKEY_SEED=" + std::to_string(o.seed) +
                      " MONKEY_EVENTS=" + std::to_string(event);
    if (o.autoClear == MonkeyAutoClear::AtRest) env += " MONKEY_KEY_O=rest";
    if (o.autoClear == MonkeyAutoClear::Never) env += " MONKEY_KEY_O=never";
    std::string skip;
    for (auto [on, name] : {std::pair{o.checkViews, "views"}, {o.checkSoundLevels, "sound"}, {o.checkHintHand, "hand"}})
        if (!on) skip += (skip.empty() ? "" : ",") + std::string(name);
    if (!skip.empty()) env += " MONKEY_SKIP=" + skip;
    // Comparing with a default-constructed MonkeyOptions keeps the default in one place.
    if (o.blockLimitMs != MonkeyOptions{}.blockLimitMs) env += " MONKEY_BLOCK_LIMIT_MS=" + std::to_string(o.blockLimitMs);
    return env + " MONKEY_TRACE=2 build/test/tests/escape_tests --gtest_filter='MonkeyLongRun.*'";
}

std::string pointText(Vec2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// The result is in pixels from the top left corner. On a 1080x1920 screen the side is 108 and the
// margin 36, so the button starts at x 1080 - 36 - 108 = 936 and y 36.
engine::Rect closeButtonRect(engine::ScreenSize screen) {
    // Where the window front end draws the full-screen advertisement's close button.
    const int side = std::max(24, static_cast<int>(std::min(screen.width, screen.height) * 0.1 + 0.5));
    const int margin = side / 3;
    return engine::Rect{static_cast<float>(screen.width - margin - side), static_cast<float>(margin),
                        static_cast<float>(side), static_cast<float>(side)};
}

// A width of zero or less means the full screen width, and larger sizes are cut to the screen. A
// 320x50 banner at the bottom of 1080x1920 is centred at x (1080 - 320) / 2 = 380 and starts at y
// 1870.
engine::Rect bannerRect(const engine::SimulatedAdNetwork::BannerState& b, engine::ScreenSize screen) {
    const int w = b.size.width <= 0 ? screen.width : std::min(b.size.width, screen.width);
    const int h = std::clamp(b.size.height, 0, screen.height);
    const int y = b.position == engine::AdPosition::Bottom ? screen.height - h : 0;
    return engine::Rect{static_cast<float>((screen.width - w) / 2), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h)};
}

bool pageOpen(const engine::SimulatedAdNetwork& net) {
    for (const auto& b : net.banners())
        if (b.pageOpen) return true;
    return false;
}

// False with no full-screen advertisement up. An earned reward allows closing at once; without one
// the advertisement must have stayed up for adTimeMs of the engine's clock.
bool closable(engine::Engine& engine, const engine::SimulatedAdNetwork& net) {
    auto full = net.fullScreen();
    return full && (full->rewardEarned || engine.clock().now() >= full->shownAt + engine::millis(net.options().adTimeMs));
}

std::string listText(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + "]";
}

// Keys the progress file must hold, each as an array of strings. checkFiles relies on "clear"
// being among them when it later reads that list's length.
const char* const kProgressLists[] = {"clear", "after", "itemGet", "itemUse", "inventory"};

}  // namespace

std::string MonkeyFailure::report() const {
    std::ostringstream out;
    out << "monkey: seed " << seed << ", event " << event << " (" << eventText << "): " << what << "\n";
    out << "  state: " << state << "\n";
    out << "  last events:\n";
    for (const auto& e : recentEvents) out << "    " << e << "\n";
    out << "  last log lines:\n";
    for (const auto& l : recentLog) out << "    " << l << "\n";
    out << "  replay: " << replay << "\n";
    return out.str();
}

std::string MonkeyStats::summary() const {
    std::ostringstream out;
    // The block is measured in microseconds, so dividing by 1000 gives the milliseconds printed
    // here.
    out << events << " events, " << starts << " starts, " << continues << " continues into the game, " << endings
        << " endings, " << adsClosed << " advertisements closed (" << rewards << " rewarded), longest clear list " << mostCleared << ", longest input block " << longestBlock / 1000 << " ms ("
        << longestBlockEvent << ")\n  events by kind:";
    for (const auto& [kind, n] : kinds) out << " " << kind << " " << n << ";";
    out << "\n  warnings (" << warnings.size() << " distinct):\n";
    for (const auto& [text, n] : warnings) out << "    " << n << "x " << text << "\n";
    return out.str();
}

namespace {

// The demo's pictures, decoded once for every monkey of the process: each start of the
// program reads the same files, and decoding them again dominated a start.
const std::shared_ptr<engine::PictureCache>& demoPictures() {
    // Made at the first call and kept until the process ends, so the cache outlives each Monkey
    // that shares it.
    static const auto pictures = std::make_shared<engine::PictureCache>();
    return pictures;
}

}  // namespace

// Prepares the content and an empty data folder but starts no program; run() does the first boot.
// The data folder then lasts through all boots of this Monkey, which is what gives a later
// Continue something to load.
Monkey::Monkey(MonkeyOptions options) : options_(options), random_(options.seed) {
    installDeathNote();
    if (options_.game == MonkeyGame::Demo) {
        pictures_ = demoPictures();
        contentRoot_ = ESCAPE_DEMO_CONTENT;
        sceneName_ = "Main";
        title_ = "Atelier";
        // The process id keeps test processes running side by side apart, and the seed separates
        // the monkeys of one process. Two living monkeys with the same seed in one process would
        // share the folder.
        dataFolder_ = fs::temp_directory_path() /
                      ("escape_monkey_" + std::to_string(::getpid()) + "_" + std::to_string(options_.seed));
        // Progress left by an earlier process with the same id would change what Continue does,
        // and the seed would no longer replay the same way.
        fs::remove_all(dataFolder_);
        fs::create_directories(dataFolder_);
    } else {
        // The generated game brings its own data folder. It belongs to testContent_, so the
        // destructor deletes a folder only for the demo.
        testContent_ = std::make_unique<GameContent>();
        testContent_->writeTestGame();
        // This content is written for this monkey alone; its starts share its pictures.
        pictures_ = std::make_shared<engine::PictureCache>();
        contentRoot_ = testContent_->root();
        dataFolder_ = testContent_->dataFolder();
        sceneName_ = "Game";
        title_ = "Test";
    }
}

Monkey::~Monkey() {
    // The engine goes first: its log sink points at this object, and what it writes or logs while
    // ending still needs the data folder and the members below.
    runner_.reset();
    // A crash after this point must not be blamed on the last event of a monkey that has finished.
    g_current[0] = '\0';
    if (options_.game == MonkeyGame::Demo) {
        // The error_code form does not throw on a file system error; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
    }
}

// title_ has to match the title the game saves under. With another name the checks would find no
// file, which they accept as a game not yet saved.
std::string Monkey::progressPath() const { return (dataFolder_ / ("SaveData_" + title_ + ".json")).string(); }

// Null without a program, a scene or a manager, so callers test the result. The manager is
// remembered because afterFrame asks for it on each frame.
GameManager* Monkey::gm() {
    engine::Scene* s = runner_ ? runner_->scene() : nullptr;
    if (!s) return nullptr;
    // Looked up again after a scene change (a new scene may take the old one's
    // address, but then the old manager is gone).
    if (s != gmScene_ || !gm_) {
        gmScene_ = s;
        gm_ = findGameManager(*s);
    }
    return gm_.get();
}

// Starts a fresh program over the same data folder. Types, log sink and advertisement options are
// all in place before the scene loads, so that the load can create the game's components, is
// itself watched for errors, and makes its first advertisement requests under the chosen
// conditions.
void Monkey::boot() {
    shutDown();
    const engine::ScreenSize screen = kScreens[random_.below(kScreens.size())];
    // The engine's seed is drawn from the monkey's generator, so the game's own randomness follows
    // from the monkey's seed but differs between starts.
    engine::EngineConfig config{contentRoot_, static_cast<std::uint32_t>(random_.next())};
    config.developer = true;  // it presses the developer keys too
    runner_ = std::make_unique<engine::HeadlessRunner>(config, screen);
    gmScene_ = nullptr;
    gm_ = nullptr;
    // The block timer and the ending flag describe one program; carried over, they would charge
    // the new one with the old one's time.
    blocked_ = 0;
    endingShown_ = false;
    engine::Engine& engine = runner_->engine();
    engine.assets().sharePictures(pictures_);
    runner_->platform().setDataFolder(dataFolder_.string());
    // A fixed local time keeps whatever reads the clock equal on each run of a seed. tm_year
    // counts from 1900 and tm_mon from 0.
    std::tm noon{};
    noon.tm_year = 124;
    noon.tm_mon = 4;
    noon.tm_mday = 17;
    noon.tm_hour = 12;
    runner_->platform().setLocalTime(noon);
    registerGameTypes(engine.types());
    engine.log().setForceOn(true);  // the game switches its log off; the last lines help a diagnosis
    engine.log().setEcho(options_.trace > 2);
    // The sink captures this, so the engine must not outlive the Monkey. It is called from inside
    // the engine, often in the middle of a frame.
    engine.log().addSink([this](const engine::LogLine& line) { onLogLine(line); });

    std::string ads = "default ads";
    // About three starts in ten meet a difficult advertisement network; the rest keep the
    // defaults.
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(engine); net && random_.chance(0.3)) {
        engine::AdNetworkOptions o;
        switch (random_.below(5)) {
            case 0: o.offline = true; ads = "ads offline"; break;
            case 1: o.fill[static_cast<std::size_t>(random_.below(3))] = false; ads = "an ad format unfilled"; break;
            case 2: o.showFails[static_cast<std::size_t>(random_.below(3))] = true; ads = "an ad format failing to show"; break;
            case 3: o.latencyMs = engine::kSlowAdLatencyMs; ads = "slow ads"; break;
            // At 0 ms an advertisement can be closed as soon as it is up, possibly before the game
            // has finished reacting to its opening.
            default: o.adTimeMs = random_.between(0, 3000); ads = "short ads"; break;
        }
        net->setOptions(o);
    }
    // Appended to the text already there, so the caller sets eventText_ before boot() and reads it
    // back afterwards, as quitEvent and continueEvent do.
    eventText_ += " [" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " + ads + "]";
    ++stats_.starts;
    if (!engine.loadSceneNow(sceneName_)) {
        fail("the scene " + sceneName_ + " did not load");
        return;
    }
    frame(kFrame);
}

// Does nothing without a program. unique_ptr clears its pointer before it deletes the engine, so a
// line logged during the teardown finds runner_ null, and a failure from it is reported as "not
// running" instead of reading a half-destroyed scene.
void Monkey::shutDown() {
    if (!runner_) return;
    // The engine goes down with the scene and every routine in the middle of whatever
    // it was doing; what it logs meanwhile is checked like any other line.
    runner_.reset();
    gmScene_ = nullptr;
    gm_ = nullptr;
}

// Time must advance through here and not by stepping the engine directly, or the block timer and
// the ending count would miss frames. Needs a running program.
void Monkey::frame(Micros dt) {
    runner_->engine().step(dt);
    afterFrame(dt);
}

// The last step is cut to the time that remains, so the clock stops at the target and not up to a
// frame past it. A failure ends the wait early.
void Monkey::advance(int ms) {
    const Micros target = runner_->engine().clock().now() + engine::millis(ms);
    while (!failure_ && runner_->engine().clock().now() < target)
        frame(std::min(kFrame, target - runner_->engine().clock().now()));
}

void Monkey::afterFrame(Micros dt) {
    GameManager* g = gm();
    const bool blocked = g && g->blockPanel && g->blockPanel->enabled();
    engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(runner_->engine());
    // While an advertisement covers the screen the player decides when it ends, and the
    // block legitimately waits for that.
    const bool held = net && (net->fullScreen() || pageOpen(*net));
    // Any frame without the block starts the count again, so the limit applies to one unbroken
    // block. While an advertisement holds the screen the count neither grows nor resets: a block
    // lasting 4 s before an advertisement and 3 s after it counts as 7 s.
    if (!blocked) {
        blocked_ = 0;
    } else if (!held) {
        blocked_ += dt;
        if (blocked_ > stats_.longestBlock) {
            stats_.longestBlock = blocked_;
            // Names the seed and event so that the longest wait can be replayed even when it
            // stayed under the limit.
            stats_.longestBlockEvent = "seed " + std::to_string(options_.seed) + " event " + std::to_string(event_);
        }
        if (blocked_ > engine::millis(options_.blockLimitMs))
            fail("the input block has been on for " + std::to_string(blocked_ / 1000) +
                 " ms of virtual time with no advertisement up (limit " + std::to_string(options_.blockLimitMs) + " ms)");
    }
    const bool ending = g && g->finish && g->finish->activeInHierarchy();
    // Counts the change from hidden to shown; without the remembered flag each frame of the ending
    // screen would count as another ending.
    if (ending && !endingShown_) ++stats_.endings;
    endingShown_ = ending;
}

void Monkey::onLogLine(const engine::LogLine& line) {
    const char* tag = line.level == engine::LogLevel::Error ? "E " : line.level == engine::LogLevel::Warning ? "W " : "  ";
    // Stored before the line is judged, so that a failure report includes the line that caused it.
    recentLog_.push_back(tag + line.text);
    if (recentLog_.size() > kRecentLog) recentLog_.pop_front();
    if (line.level == engine::LogLevel::Warning) {
        // The second condition lets texts already in the map go on counting after the map is full.
        if (stats_.warnings.size() < kMaxWarningTexts || stats_.warnings.count(line.text)) ++stats_.warnings[line.text];
        for (const char* broken : kBrokenStateWarnings)
            if (line.text.find(broken) != std::string::npos) fail("warning in the log: " + line.text);
    } else if (line.level == engine::LogLevel::Error) {
        // Matched as a part of the line, so an entry can leave out names or numbers that vary.
        for (const char* allowed : kAllowedErrors)
            if (line.text.find(allowed) != std::string::npos) return;
        fail("error in the log: " + line.text);
    }
}

// Keeps the first failure, since later ones are often its consequences. It only records: nothing
// is thrown and the game is not stopped, so callers return or test failure_ themselves.
void Monkey::fail(std::string what) {
    if (failure_) return;
    MonkeyFailure f;
    f.seed = options_.seed;
    f.event = event_;
    // While an event is still playing this is usually just its kind, because playEvent stores the
    // full description after the event returns. The checks that follow an event see the full text.
    f.eventText = eventText_;
    f.what = std::move(what);
    f.state = runner_ ? describeState() : "(the program is not running)";
    // The lists are copied, so the report stays as it was at this moment. The event being played
    // is not in its list yet; playEvent adds it at the end.
    f.recentEvents.assign(recentEvents_.begin(), recentEvents_.end());
    f.recentLog.assign(recentLog_.begin(), recentLog_.end());
    f.replay = replayCommand(options_, event_);
    failure_ = std::move(f);
}

// Needs a running program. It is also called when the state has come apart, so it tests each
// pointer and bounds each index rather than trusting the game.
std::string Monkey::describeState() {
    std::ostringstream out;
    engine::Scene* s = runner_->scene();
    out << "t=" << runner_->engine().clock().now() / 1000 << " ms, scene " << (s ? s->name() : "(none)");
    GameManager* g = gm();
    if (!g) return out.str();
    if (!g->game || !g->game->activeSelf()) {
        out << ", title" << (g->starting() ? " (starting)" : "");
    } else {
        out << ", room " << g->roomNum << ", views:";
        // roomTreeNum is the index of the top view, so the loop includes it; at -1 no view is open
        // and nothing is listed.
        for (int i = 0; i <= g->roomTreeNum && i < static_cast<int>(g->rooms_Tree.size()); ++i) {
            auto& v = g->rooms_Tree[static_cast<std::size_t>(i)];
            out << " " << (v ? v->gameObject().name() : "(empty)");
        }
    }
    if (g->blockPanel && g->blockPanel->enabled()) out << ", input blocked for " << blocked_ / 1000 << " ms";
    if (g->finish && g->finish->activeInHierarchy()) out << ", ending shown";
    if (g->itemManager) {
        std::vector<std::string> items;
        for (auto& slot : g->itemManager->inventory)
            items.push_back(slot && slot->enabled() && slot->sprite() ? slot->sprite()->name() : "-");
        out << ", inventory " << listText(items);
    }
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(runner_->engine())) {
        if (auto full = net->fullScreen()) out << ", " << engine::adFormatName(full->format) << " advertisement up";
        if (pageOpen(*net)) out << ", banner page open";
    }
    return out.str();
}

// One line holds the event, the state after it and a hash of the progress file, where a missing
// file counts as empty text. std::hash is guaranteed to repeat only within one execution of a
// program, so compare these lines between runs in the same process.
std::string Monkey::journalLine(const std::string& text) {
    std::string progress;
    std::string error;
    if (engine::files::exists(progressPath()))
        progress = engine::files::readText(progressPath(), SaveManager::kMaxFileBytes, error).value_or("(unreadable)");
    return std::to_string(event_) + " " + text + " | " + (runner_ ? describeState() : "") + " | " +
           std::to_string(std::hash<std::string>{}(progress));
}

// Event 0 is the first start and numbered events begin at 1. Returns the first failure, or nothing
// if every event and the final shutdown passed.
std::optional<MonkeyFailure> Monkey::run() {
    event_ = 0;
    eventText_ = "start";
    boot();
    checkFiles();
    for (event_ = 1; event_ <= options_.events && !failure_; ++event_) {
        std::string text;
        playEvent(text);
        // Reads the disk alone and so needs no program; the checks after it look into the running
        // game. Each one is skipped once something has failed.
        if (!failure_) checkFiles();
        if (!failure_ && runner_ && options_.checkViews) checkViews();
        if (!failure_ && runner_ && options_.checkSoundLevels) checkSoundLevels();
        if (!failure_ && runner_ && options_.checkHintHand) checkHintHand();
        ++stats_.events;
        if (options_.trace) {
            std::printf("monkey %" PRIu64 " #%ld: %s\n", options_.seed, event_, eventText_.c_str());
            if (options_.trace > 1 && runner_) std::printf("    %s\n", describeState().c_str());
            std::fflush(stdout);
        }
        if (keepJournal_) journal_.push_back(journalLine(eventText_));
    }
    if (options_.trace && runner_) std::printf("monkey %" PRIu64 ": %s\n", options_.seed, describeState().c_str());
    // The last program's end is checked too.
    if (!failure_) {
        // The text is set before the shutdown, so an error logged while the engine ends is
        // reported under "end" and not under the last event.
        eventText_ = "end";
        shutDown();
    }
    g_current[0] = '\0';
    return failure_;
}

void Monkey::playEvent(std::string& text) {
    // Event weights, per mille.
    struct Kind {
        const char* name;
        int weight;
        // Plays the event and describes it in the string. Left empty, the kind's name is used
        // instead.
        void (Monkey::*play)(std::string&);
    };
    static const Kind kinds[] = {
        {"tap target", 470, &Monkey::tapTarget}, {"tap point", 90, &Monkey::tapPoint}, {"swipe", 25, &Monkey::swipe},
        {"wait", 200, &Monkey::waitEvent},       {"key", 95, &Monkey::keyEvent},        {"back", 100, &Monkey::backArrow},
        {"quit", 4, &Monkey::quitEvent},         {"continue", 6, &Monkey::continueEvent},
        {"resize", 2, &Monkey::resizeEvent},
    };
    // The sum comes from the table, 992 with these weights, so an entry can be changed without
    // balancing the others.
    int total = 0;
    for (const Kind& k : kinds) total += k.weight;
    int pick = random_.between(0, total - 1);
    const Kind* kind = &kinds[0];
    // Walks the table, taking off each weight that was passed. A pick of 500 is not below 470,
    // leaves 30, and 30 is below 90, so it plays "tap point".
    for (const Kind& k : kinds) {
        if (pick < k.weight) {
            kind = &k;
            break;
        }
        pick -= k.weight;
    }
    ++stats_.kinds[kind->name];
    // The event is named before it runs, so that a crash inside it can say which.
    eventText_ = kind->name;
    // Formatted now because the crash handler cannot safely allocate or format. Overlong text is
    // cut to the buffer.
    std::snprintf(g_current, sizeof g_current, "\nmonkey: the process ended during seed %" PRIu64 " event %ld (%s); replay:\n  %s\n",
                  options_.seed, event_, kind->name, replayCommand(options_, event_).c_str());
    (this->*(kind->play))(text);
    if (!text.empty()) eventText_ = text;
    recentEvents_.push_back("#" + std::to_string(event_) + " " + eventText_);
    if (recentEvents_.size() > kRecentEvents) recentEvents_.pop_front();
}

// Both ends of the ranges can be drawn, hence the - 1. The braces guarantee that x is drawn before
// y; as plain function arguments their order would be up to the compiler, and a seed could play
// differently.
Vec2 Monkey::randomPoint() {
    const engine::ScreenSize s = runner_->platform().screenSize();
    return Vec2{static_cast<float>(random_.between(0, s.width - 1)), static_cast<float>(random_.between(0, s.height - 1))};
}

// Returns at most the wanted number of objects that a tap would really reach, each with its point.
// The result can be empty: with no scene, under the input block, or when the tries run out.
std::vector<Monkey::Target> Monkey::reachableTargets(std::size_t wanted) {
    std::vector<Target> out;
    engine::Scene* scene = runner_->scene();
    if (!scene) return out;
    engine::Engine& engine = runner_->engine();
    const engine::ScreenSize screen = runner_->platform().screenSize();
    // Everything a finger can hit that someone handles: touch areas, and UI pictures and
    // texts that take taps.
    std::vector<engine::GameObject*> candidates;
    for (engine::Component* c : scene->componentsInTreeOrder()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        bool hittable = dynamic_cast<engine::Collider2D*>(c) != nullptr;
        if (auto* img = dynamic_cast<engine::Image*>(c)) hittable = img->raycastTarget();
        if (auto* txt = dynamic_cast<engine::Text*>(c)) hittable = txt->raycastTarget();
        // A picture that takes taps but has no handler above it would only swallow the tap, so it
        // is no target.
        if (!hittable || !engine::Input::handlerObjectFor(&c->gameObject())) continue;
        // An object's components follow one another in tree order, so comparing with the last
        // entry is enough to list an object once, even if it has both a picture and a collider.
        if (candidates.empty() || candidates.back() != &c->gameObject()) candidates.push_back(&c->gameObject());
    }
    // A greyed-out button is mostly left alone, as a player would.
    const bool greyedToo = random_.chance(0.1);
    std::optional<engine::Rect> banner;
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(engine))
        if (auto b = net->shownBanner()) banner = bannerRect(*b, screen);
    // In random order, each tried where a finger would aim at it: reachable when the
    // top-most element there belongs to the same handler (a blocking panel takes it).
    for (std::size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[random_.below(i)]);
    // A few tries: under the input block nothing is reachable, and each try builds the
    // draw list once.
    std::size_t tries = 0;
    for (engine::GameObject* o : candidates) {
        if (++tries > kMaxTargetTries) break;
        std::optional<Vec2> p = engine::tapPointOf(*scene, screen, *o);
        // A point under the banner is left out because fingerTap would give that tap to the
        // banner.
        if (!p || (banner && banner->contains(*p))) continue;
        if (auto* button = engine::Input::handlerObjectFor(o)->getComponent<engine::Button>();
            button && !button->interactable() && !greyedToo)
            continue;
        engine::HitResult hit = engine.input().hitTest(*scene, *p);
        // Handlers are compared rather than objects: a button's label lying over its picture still
        // counts as the same button, while a panel in front does not.
        if (!hit.object || engine::Input::handlerObjectFor(hit.object) != engine::Input::handlerObjectFor(o)) continue;
        out.push_back({o, *p});
        if (out.size() >= wanted) break;
    }
    return out;
}

// Press and release arrive with no frame between them, the quickest tap there is. It goes straight
// to the game's input, so callers use fingerTap, which lets advertisements take the tap first.
void Monkey::tapGame(Vec2 pixel) {
    runner_->engine().input().pointerDown(pixel);
    runner_->engine().input().pointerUp(pixel);
    frame(kFrame);
}

// Offers the tap to the layers from front to back: full-screen advertisement, banner page, banner,
// game. The first one that takes it keeps it, and one frame runs on each path. What happened is
// appended to text.
void Monkey::fingerTap(Vec2 pixel, std::string& text) {
    engine::Engine& engine = runner_->engine();
    const engine::ScreenSize screen = runner_->platform().screenSize();
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(engine)) {
        if (net->fullScreen()) {
            // A tap beside the button, or before closing is allowed, is swallowed by the
            // advertisement and never reaches the game behind it.
            if (closable(engine, *net) && closeButtonRect(screen).contains(pixel)) {
                ++stats_.adsClosed;
                // Read before closing, while the advertisement is still there to be asked.
                if (net->fullScreen()->rewardEarned) ++stats_.rewards;
                net->closeFullScreen();
                text += " (closes the advertisement)";
            } else {
                text += " (on the advertisement)";
            }
            frame(kFrame);
            return;
        }
        if (pageOpen(*net)) {
            net->closeBannerPage();
            text += " (closes the banner's page)";
            frame(kFrame);
            return;
        }
        if (auto b = net->shownBanner(); b && bannerRect(*b, screen).contains(pixel)) {
            net->openBannerPage();
            text += " (opens the banner's page)";
            frame(kFrame);
            return;
        }
    }
    tapGame(pixel);
}

void Monkey::tapTarget(std::string& text) {
    engine::Engine& engine = runner_->engine();
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(engine); net && net->fullScreen()) {
        // A player waits for the close button and mostly finds it.
        const engine::Rect r = closeButtonRect(runner_->platform().screenSize());
        // Four times in five the middle of the close button, otherwise anywhere. The button may
        // not work yet; then the tap is wasted and a later event tries again.
        const Vec2 p = random_.chance(0.8) ? Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f} : randomPoint();
        text = "tap " + pointText(p);
        fingerTap(p, text);
        return;
    }
    std::vector<Target> targets = reachableTargets(1);
    // Under the input block nothing is reachable, but the tap is still made, so that the block
    // itself is tried out.
    if (targets.empty()) {
        const Vec2 p = randomPoint();
        text = "tap " + pointText(p) + " (nothing reachable)";
        fingerTap(p, text);
        return;
    }
    text = "tap " + targets[0].object->path() + " at " + pointText(targets[0].point);
    fingerTap(targets[0].point, text);
}

void Monkey::tapPoint(std::string& text) {
    const Vec2 p = randomPoint();
    text = "tap " + pointText(p);
    fingerTap(p, text);
}

void Monkey::swipe(std::string& text) {
    Vec2 from = randomPoint();
    if (random_.chance(0.5))
        if (auto t = reachableTargets(1); !t.empty()) from = t[0].point;
    // Half of the swipes end anywhere, the others within 60 pixels of the start on each axis. A
    // start at x 20 can therefore end at -40, outside the screen, as a finger sliding off the edge
    // would.
    const Vec2 to = random_.chance(0.5) ? randomPoint()
                                        : Vec2{from.x + static_cast<float>(random_.between(-60, 60)),
                                               from.y + static_cast<float>(random_.between(-60, 60))};
    const int moves = random_.between(1, 5);
    text = "swipe " + pointText(from) + " -> " + pointText(to) + " in " + std::to_string(moves) + " moves";
    engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(runner_->engine());
    if (net && (net->fullScreen() || pageOpen(*net))) {
        // The overlay takes the whole gesture; only where it ends counts.
        fingerTap(to, text);
        return;
    }
    engine::Input& input = runner_->engine().input();
    input.pointerDown(from);
    frame(kFrame);
    for (int i = 1; i <= moves && !failure_; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        // With 4 moves the finger passes 1/4, 2/4 and 3/4 of the way and arrives at the end, so
        // the release below happens where the last move stopped.
        input.pointerMove(from + (to - from) * f);
        frame(kFrame);
    }
    // Sent even if a move has just failed, so that the press does not stay down.
    input.pointerUp(to);
    if (!failure_) frame(kFrame);
}

void Monkey::waitEvent(std::string& text) {
    int ms;
    const double r = random_.unit();
    // Of the waits, 40 % last up to 0.2 s, 40 % up to 1.5 s, 15 % up to 4 s and 5 % up to 12 s.
    // Short ones let the next input fall into a running sequence; long ones let sequences finish.
    if (r < 0.4)
        ms = random_.between(16, 200);
    else if (r < 0.8)
        ms = random_.between(200, 1500);
    else if (r < 0.95)
        ms = random_.between(1500, 4000);
    else
        ms = random_.between(4000, 12000);
    text = "wait " + std::to_string(ms);
    advance(ms);
}

void Monkey::keyEvent(std::string& text) {
    // O solves the open view's puzzle and moves the game on; the others only flip
    // developer state (P's screenshot is only recorded by the headless platform);
    // Escape is the player's back key.
    static const std::pair<engine::Key, const char*> keys[] = {
        {engine::Key::O, "O"}, {engine::Key::O, "O"}, {engine::Key::I, "I"}, {engine::Key::P, "P"},
        {engine::Key::C, "C"}, {engine::Key::S, "S"}, {engine::Key::D, "D"}, {engine::Key::Escape, "Escape"}};
    // O stands twice among the eight entries, so a quarter of the key events press it.
    const auto& [key, name] = keys[random_.below(std::size(keys))];
    text = std::string("key ") + name;
    // The key is drawn before this test, so leaving O out uses the same single draw as pressing
    // it.
    if (key == engine::Key::O && options_.autoClear != MonkeyAutoClear::Any) {
        // At rest: no sequence holds the block, and no advertisement is up (the hint
        // window releases the block while its advertisement shows).
        GameManager* g = gm();
        engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(runner_->engine());
        // Without a manager or a block panel the state cannot be judged, and that counts as not at
        // rest.
        const bool atRest = g && g->blockPanel && !g->blockPanel->enabled() && !(net && (net->fullScreen() || pageOpen(*net)));
        if (options_.autoClear == MonkeyAutoClear::Never || !atRest) {
            text += " (left out)";
            frame(kFrame);
            return;
        }
    }
    runner_->engine().input().keyPressed(key);
    runner_->engine().input().keyReleased(key);
    frame(kFrame);
}

// Taps where the arrow stands without asking whether it can be reached, so a panel or an
// advertisement in front of it gets the tap instead.
void Monkey::backArrow(std::string& text) {
    GameManager* g = gm();
    engine::GameObject* arrow = g && g->arrow_Back ? &g->arrow_Back->gameObject() : nullptr;
    std::optional<Vec2> p;
    if (arrow && runner_->scene()) p = engine::tapPointOf(*runner_->scene(), runner_->platform().screenSize(), *arrow);
    if (!p) {
        text = "back arrow (not on screen)";
        frame(kFrame);
        return;
    }
    text = "back arrow at " + pointText(*p);
    fingerTap(*p, text);
}

// The data folder stays, so the new program starts with the progress saved so far.
void Monkey::quitEvent(std::string& text) {
    text = "quit and start again";
    // Stored here because the shutdown can already fail, and the report should then name the quit.
    eventText_ = text;
    shutDown();
    if (failure_) return;
    boot();
    text = eventText_;
}

// Ends the program, starts it again and goes on from the saved progress as a player would, then
// compares the inventory with the file. A program that does not get from the title into the game
// within the limit is a failure.
void Monkey::continueEvent(std::string& text) {
    eventText_ = "continue";
    shutDown();
    if (failure_) return;
    boot();
    if (failure_) return;
    text = eventText_;
    // The title fades in; a player presses the button once it shows.
    advance(random_.between(900, 2000));
    GameManager* g = gm();
    engine::GameObject* button = g && g->continueButton ? &g->continueButton->gameObject() : nullptr;
    std::optional<Vec2> p;
    if (button) p = engine::tapPointOf(*runner_->scene(), runner_->platform().screenSize(), *button);
    if (failure_) return;
    if (!p) {
        fail("the Continue button is not on the title screen");
        return;
    }
    // Asked before the tap, because afterwards the game itself may write the file. Without one the
    // button is off, and waiting for the game would report a false failure.
    const bool saved = engine::files::exists(progressPath());
    text += ", tap Continue at " + pointText(*p);
    fingerTap(*p, text);
    if (!saved) {
        text += " (no progress file: the button is off)";
        return;
    }
    // Counts 16 ms for each frame, so the limit comes to about 1875 frames. Stepping frame by
    // frame lets the comparison below run as soon as the game is open, before another event can
    // change the inventory.
    for (int ms = 0; !failure_; ms += 16) {
        // Fetched anew on each pass, since loading may replace the scene and its manager.
        g = gm();
        if (g && g->game && g->game->activeSelf() && !g->starting()) break;
        if (ms > kContinueLimitMs) {
            fail("Continue did not reach the game within " + std::to_string(kContinueLimitMs) + " ms");
            return;
        }
        frame(kFrame);
    }
    if (failure_) return;
    ++stats_.continues;
    checkInventoryAgainstProgress();
}

void Monkey::resizeEvent(std::string& text) {
    const engine::ScreenSize s = kScreens[random_.below(kScreens.size())];
    text = "resize to " + std::to_string(s.width) + "x" + std::to_string(s.height);
    runner_->platform().setScreenSize(s);
    frame(kFrame);
}

// Reads what is on disk after each event, so a half-written or malformed file is tied to the event
// that left it. A file that does not exist is accepted: the game may not have saved yet.
void Monkey::checkFiles() {
    // An empty result means either that there is no file or that fail() was called, so the code
    // between the two reads tests failure_ to tell them apart.
    auto read = [&](const std::string& path, const char* what) -> std::optional<nlohmann::json> {
        if (!engine::files::exists(path)) return std::nullopt;
        std::string error;
        std::optional<std::string> text = engine::files::readText(path, SaveManager::kMaxFileBytes, error);
        if (!text) {
            fail(std::string("the ") + what + " cannot be read: " + error);
            return std::nullopt;
        }
        // With the last argument false a syntax error gives a discarded value instead of an
        // exception.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            fail(std::string("the ") + what + " is not a JSON object: " + text->substr(0, 300));
            return std::nullopt;
        }
        return doc;
    };
    if (auto doc = read(progressPath(), "progress file")) {
        for (const char* list : kProgressLists) {
            auto it = doc->find(list);
            bool good = it != doc->end() && it->is_array();
            if (good)
                for (const auto& v : *it) good = good && v.is_string();
            if (!good) {
                fail(std::string("the progress file's \"") + list + "\" is not a list of names: " + doc->dump().substr(0, 300));
                return;
            }
        }
        // at() cannot throw here: the loop above has returned unless "clear" is present and is a
        // list.
        stats_.mostCleared = std::max(stats_.mostCleared, doc->at("clear").size());
    }
    if (failure_) return;
    if (auto doc = read((dataFolder_ / "SaveData_System.json").string(), "sound settings file")) {
        for (const char* key : {"bgmMute", "seMute", "bgmVol", "seVol"})
            if (!doc->contains(key)) {
                fail(std::string("the sound settings file has no ") + key + ": " + doc->dump());
                return;
            }
    }
}

// Compares the names and their order in the inventory row with the saved list. It is called right
// after Continue, when the two should agree because nothing has been picked up or used yet.
void Monkey::checkInventoryAgainstProgress() {
    GameManager* g = gm();
    if (!g || !g->itemManager) {
        fail("no inventory after Continue");
        return;
    }
    std::string error;
    std::optional<std::string> text = engine::files::readText(progressPath(), SaveManager::kMaxFileBytes, error);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("inventory") || !doc["inventory"].is_array()) return;  // checkFiles says why
    const auto& slots = g->itemManager->inventory;
    std::vector<std::string> saved, shown;
    // The row cannot show more than it has slots, so the saved list is cut to that length: of 10
    // saved items and 8 slots the first 8 are compared.
    for (const auto& v : doc["inventory"])
        if (saved.size() < slots.size() && v.is_string()) saved.push_back(v.get<std::string>());
    for (const auto& slot : slots)
        if (slot && slot->enabled() && slot->sprite()) shown.push_back(slot->sprite()->name());
    if (shown != saved)
        fail("after Continue the inventory shows " + listText(shown) + " but the progress file holds " +
             listText(saved) + " (row of " + std::to_string(slots.size()) + ")");
}

// The view stack may be inconsistent for a moment while a sequence moves between views, so it is
// judged only in the open game with the block off and no advertisement up.
void Monkey::checkViews() {
    GameManager* g = gm();
    if (!g || !g->game || !g->game->activeSelf() || g->starting() || !g->blockPanel || g->blockPanel->enabled()) return;
    // The hint window lets the input go while its advertisement is up; nothing moves then.
    if (engine::SimulatedAdNetwork* net = engine::simulatedAdNetwork(runner_->engine());
        net && (net->fullScreen() || pageOpen(*net)))
        return;
    const int top = g->roomTreeNum;
    const auto depth = static_cast<int>(g->rooms_Tree.size());
    auto broken = [&](const std::string& why) { fail("with the input free, " + why); };
    if (top < -1 || top >= depth) return broken("the top of the view stack is " + std::to_string(top));
    // Entries 0 to top must be set and those above empty. With three entries and top 1 that is
    // set, set, empty; with top -1 all three are empty.
    for (int i = 0; i < depth; ++i) {
        const bool held = static_cast<bool>(g->rooms_Tree[static_cast<std::size_t>(i)]);
        if (held != (i <= top))
            return broken("entry " + std::to_string(i) + " of the view stack is " + (held ? "set" : "empty") +
                          " with its top at " + std::to_string(top));
    }
    if (g->roomNum < 0 || g->roomNum >= static_cast<int>(g->rooms_Image.size())) return;
    engine::SpriteRenderer* room = g->rooms_Image[static_cast<std::size_t>(g->roomNum)].get();
    if (!room) return;
    // Without an open view the room picture must show. With one, the code below wants the top view
    // shown and the room picture hidden.
    if (top == -1) {
        if (!room->gameObject().activeSelf()) broken("no view is open but the room picture is hidden");
        return;
    }
    // Safe to dereference, since the loop above has found every entry up to top set.
    ObjectCall& view = *g->rooms_Tree[static_cast<std::size_t>(top)];
    if (!view.target || !view.target->gameObject().activeSelf())
        return broken("the view of " + view.gameObject().name() + " is on top of the stack but not shown");
    if (room->gameObject().activeSelf()) broken("the view of " + view.gameObject().name() + " is open over a room picture still shown");
}

// Makes sure that what is heard matches what the settings show. Slider and mixer parameter are
// both in decibels, so they are compared without conversion.
void Monkey::checkSoundLevels() {
    GameManager* g = gm();
    AudioManager* audio = g ? g->AudioMGR() : nullptr;
    if (!audio || !audio->audioMixer) return;
    struct Channel {
        const char* name;
        const char* parameter;
        engine::Slider* slider;
        engine::AudioSource* source;
    };
    for (const Channel& c : {Channel{"music", "BGMVol", audio->bgmSlider.get(), audio->bgm.get()},
                             Channel{"sound effects", "SEVol", audio->seSlider.get(), audio->se.get()}}) {
        // A muted channel is silent whatever its level.
        if (!c.slider || !c.source || c.source->mute()) continue;
        float level = 0.0f;
        // A parameter the mixer does not report leaves nothing to compare, and the channel is
        // skipped.
        if (!audio->audioMixer->getFloat(c.parameter, level)) continue;
        // The tolerance absorbs float rounding on the way from slider to mixer.
        if (std::abs(level - c.slider->value()) > 0.01f) {
            fail(std::string("the mixer plays the ") + c.name + " at " + std::to_string(level) + " dB, but its slider shows " +
                 std::to_string(c.slider->value()) + " dB");
            return;
        }
    }
}

// A hidden hand is always right. A visible one needs three things: the position hint is selected,
// it has been opened, and its picture is in view. The picture's panel is moved rather than
// switched off, so being in view means standing at its default position.
void Monkey::checkHintHand() {
    GameManager* g = gm();
    HintManager* hints = g ? g->HintManager_Read() : nullptr;
    if (!hints || !hints->hand || !hints->hand->gameObject().activeInHierarchy()) return;
    if (hints->selectMode != "Pos") {
        fail("the hint window's pointing hand is shown over the hint \"" + hints->selectMode + "\", not the position hint");
        return;
    }
    // Only over the opened position picture, in view: not over a dialog or the list.
    const bool pictureShown = hints->imageClose_Rect && hints->image_Pos_Def &&
                              hints->imageClose_Rect->anchoredPosition() == hints->image_Pos_Def->anchoredPosition();
    if (!hints->pos_Sprite || !pictureShown)
        fail(std::string("the hint window's pointing hand is shown while the position hint is ") +
             (hints->pos_Sprite ? "opened but out of sight" : "not opened"));
}

// An empty result has two meanings: with error untouched no run was asked for, since MONKEY_SEED
// is unset or empty; with error set a value was refused. The names and values must match what
// replayCommand writes. seeds may already be filled when a later variable is refused.
std::optional<MonkeyOptions> monkeyOptionsFromEnvironment(std::vector<std::uint64_t>& seeds, std::string& error) {
    const char* seed = std::getenv("MONKEY_SEED");
    if (!seed || !*seed) return std::nullopt;
    MonkeyOptions o;
    auto number = [&](const char* text, const char* name, long long& out) {
        char* end = nullptr;
        out = std::strtoll(text, &end, 10);
        // strtoll leaves end at the start when it finds no digits. Negative numbers are refused as
        // well, so the casts further down receive no negative value.
        if (end == text || out < 0) {
            error = std::string(name) + " must be a number, not \"" + text + "\"";
            return false;
        }
        return true;
    };
    long long first = 0, last = 0;
    const std::string s = seed;
    const std::size_t dash = s.find('-');
    // "5-9" splits into 5 and 9 and gives five seeds, while "7" gives one. "-5" has nothing before
    // its dash and is refused as not a number.
    if (!number(s.substr(0, dash).c_str(), "MONKEY_SEED", first)) return std::nullopt;
    last = first;
    if (dash != std::string::npos && !number(s.substr(dash + 1).c_str(), "MONKEY_SEED", last)) return std::nullopt;
    // Catches reversed ranges such as 9-5 and limits the list, which is built in full below.
    if (last < first || last - first > 100000) {
        error = "MONKEY_SEED range " + s + " is empty or too long";
        return std::nullopt;
    }
    for (long long i = first; i <= last; ++i) seeds.push_back(static_cast<std::uint64_t>(i));
    // Holds the first seed of the range; whoever plays the others sets the seed for each.
    o.seed = seeds.front();
    long long n = 0;
    if (const char* events = std::getenv("MONKEY_EVENTS")) {
        // 0 is accepted and plays just the start and the end of the program.
        if (!number(events, "MONKEY_EVENTS", n)) return std::nullopt;
        o.events = static_cast<long>(n);
    }
    if (const char* limit = std::getenv("MONKEY_BLOCK_LIMIT_MS")) {
        if (!number(limit, "MONKEY_BLOCK_LIMIT_MS", n)) return std::nullopt;
        o.blockLimitMs = static_cast<int>(n);
    }
    if (const char* game = std::getenv("MONKEY_GAME")) {
        const std::string g = game;
        if (g == "demo" || g.empty()) {
            o.game = MonkeyGame::Demo;
        } else if (g == "test") {
            o.game = MonkeyGame::Test;
        } else {
            error = "MONKEY_GAME must be demo or test, not \"" + g + "\"";
            return std::nullopt;
        }
    }
    if (const char* key = std::getenv("MONKEY_KEY_O")) {
        const std::string v = key;
        if (v == "any" || v.empty()) {
            o.autoClear = MonkeyAutoClear::Any;
        } else if (v == "rest") {
            o.autoClear = MonkeyAutoClear::AtRest;
        } else if (v == "never") {
            o.autoClear = MonkeyAutoClear::Never;
        } else {
            error = "MONKEY_KEY_O must be any, rest or never, not \"" + v + "\"";
            return std::nullopt;
        }
    }
    if (const char* skip = std::getenv("MONKEY_SKIP")) {
        std::string rest = skip;
        // Takes one item per pass and keeps what follows the comma. "views,,hand" gives views, an
        // empty item that is ignored, and hand.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string item = rest.substr(0, comma);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
            if (item == "views") {
                o.checkViews = false;
            } else if (item == "sound") {
                o.checkSoundLevels = false;
            } else if (item == "hand") {
                o.checkHintHand = false;
            } else if (!item.empty()) {
                error = "MONKEY_SKIP lists views, sound and hand, not \"" + item + "\"";
                return std::nullopt;
            }
        }
    }
    if (const char* trace = std::getenv("MONKEY_TRACE"); trace && *trace) {
        if (!number(trace, "MONKEY_TRACE", n)) return std::nullopt;
        o.trace = static_cast<int>(n);
    }
    return o;
}
