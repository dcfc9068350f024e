/*
 * Turns a line-based script into steps and plays them against a running game. loadScript reads the
 * file and parseScript checks the whole text, so a caller that stops on its error plays nothing of
 * a malformed script. runScript then hands the steps in order to a ScriptPlayer and stops at the
 * first one that fails. Each step goes through a short-lived Player, which acts through the
 * ScriptHost and reads the scene, the last recorded frame or the progress file to judge
 * expectations. The title set by a script is the one thing the player carries from step to step.
 */
#include "engine/platform/script_runner.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/sprite.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/platform.h"
#include "engine/platform/tap_point.h"
#include "engine/render/draw_record.h"
#include "engine/render/graphic.h"

namespace engine {

namespace {

// 1048576 bytes for a script and 4194304 for a progress file; readText refuses anything larger.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxProgressBytes = 4 << 20;
// The progress file nests two deep (an object of lists); a deeper one is refused before
// parsing, since printing a nested list for a failed step would recurse once a level.
constexpr int kMaxProgressDepth = 16;
// The error message in parseScript spells these names out by hand, so a new list has to be added
// there too.
const char* const kLists[] = {"clear", "after", "itemGet", "itemUse", "inventory"};

// Dropping '\r' lets scripts with Windows line ends parse. The result is a view into the caller's
// text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` is what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // s is a copy of the view, so a caller may pass one variable for both parameters, as
    // firstWord(rest, rest) does below. "active  Canvas/Door" gives "active" and leaves
    // "Canvas/Door"; a single word leaves rest empty.
    s = trim(s);
    std::size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
    return word;
}

// The whole text has to be used up: "12.5" is accepted, while "12px" stops at 'p' and is refused.
// In that second case out has already been written, so it means nothing after a false result.
bool parseNumber(std::string_view s, float& out) {
    s = trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parsePoint(std::string_view s, Vec2& out) {
    std::size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    return parseNumber(s.substr(0, comma), out.x) && parseNumber(s.substr(comma + 1), out.y);
}

bool knownList(std::string_view list) {
    return std::any_of(std::begin(kLists), std::end(kLists), [&](const char* l) { return list == l; });
}

}  // namespace

// Clears out first; after a failure it holds the steps before the bad line. An error reads like
// "walk.txt:3: unknown key 'Foo' in 'key Foo'".
bool parseScript(std::string_view text, std::string source, Script& out, std::string& error) {
    out = Script{std::move(source), {}};
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // Without a further newline this was the last line, and the empty view ends the loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Counted before blank lines and comments are skipped, so that messages give the line
        // number an editor shows.
        ++lineNo;
        std::string_view line = trim(raw);
        // '#' starts a comment only at the beginning of a line; further on it belongs to the step,
        // for instance to an object path.
        if (line.empty() || line.front() == '#') continue;

        ScriptStep step;
        step.line = lineNo;
        step.text = std::string(line);
        // Returns false so that a branch can report and leave in one statement. It reads
        // step.text, which is therefore filled in beforehand.
        auto fail = [&](const std::string& why) {
            error = out.source + ":" + std::to_string(lineNo) + ": " + why + " in '" + step.text + "'";
            return false;
        };
        std::string_view rest;
        std::string_view verb = firstWord(line, rest);
        if (verb == "tap") {
            if (rest.empty()) return fail("tap needs an object path or x,y");
            // Two numbers around a comma are a pixel and anything else is an object path, so an
            // object whose path reads like "3,4" cannot be tapped by name. The path is the entire
            // rest of the line and may contain spaces.
            if (parsePoint(rest, step.point)) {
                step.kind = ScriptStepKind::TapPoint;
            } else {
                step.kind = ScriptStepKind::TapObject;
                step.target = std::string(rest);
            }
        } else if (verb == "tapsprite") {
            // The sprite name ends at the first blank, while the path after it may contain blanks.
            std::string_view sprite = firstWord(rest, rest);
            if (sprite.empty() || rest.empty()) return fail("tapsprite needs a sprite name and an object path");
            step.kind = ScriptStepKind::TapSprite;
            step.sprite = std::string(sprite);
            step.target = std::string(rest);
        } else if (verb == "key") {
            step.kind = ScriptStepKind::PressKey;
            if (!keyFromName(rest, step.key)) return fail("unknown key '" + std::string(rest) + "'");
        } else if (verb == "wait") {
            step.kind = ScriptStepKind::Wait;
            std::string_view msText = firstWord(rest, rest);
            float ms = 0.0f;
            if (!parseNumber(msText, ms) || ms < 0.0f || ms > 3.6e6f) return fail("wait needs milliseconds (0 to 3600000)");
            // Fractions are cut off: "wait 16.9" waits 16 ms. The upper limit of one hour fits an
            // int.
            step.ms = static_cast<int>(ms);
            // "wait 500 until active Canvas/Door" arrives here with ms = 500 and rest = "until
            // active Canvas/Door". The two words are taken off, the target becomes "Canvas/Door",
            // and the 500 ms turn from a fixed wait into the longest time to wait.
            if (!rest.empty()) {
                std::string_view until = firstWord(rest, rest);
                std::string_view what = firstWord(rest, rest);
                if (until != "until" || (what != "active" && what != "inactive") || rest.empty())
                    return fail("wait <ms> takes nothing after it but 'until active <path>' or 'until inactive <path>'");
                step.kind = what == "active" ? ScriptStepKind::WaitUntilActive : ScriptStepKind::WaitUntilInactive;
                step.target = std::string(rest);
            }
        } else if (verb == "screenshot") {
            step.kind = ScriptStepKind::Screenshot;
            if (rest.empty()) return fail("screenshot needs a file name");
            step.target = std::string(rest);
        } else if (verb == "title") {
            step.kind = ScriptStepKind::Title;
            if (rest.empty()) return fail("title needs a name");
            step.target = std::string(rest);
        } else if (verb == "expect") {
            std::string_view what = firstWord(rest, rest);
            if (what == "active" || what == "inactive") {
                step.kind = what == "active" ? ScriptStepKind::ExpectActive : ScriptStepKind::ExpectInactive;
                if (rest.empty()) return fail("expect " + std::string(what) + " needs an object path");
                step.target = std::string(rest);
            } else if (what == "visible" || what == "hidden") {
                step.kind = what == "visible" ? ScriptStepKind::ExpectVisible : ScriptStepKind::ExpectHidden;
                if (rest.empty()) return fail("expect " + std::string(what) + " needs an object path");
                step.target = std::string(rest);
            } else if (what == "progress" || what == "no-progress") {
                step.kind = what == "progress" ? ScriptStepKind::ExpectProgress : ScriptStepKind::ExpectNoProgress;
                // For "expect progress clear Stage 1" the list is "clear" and the key is "Stage
                // 1", blanks included.
                std::string_view list = firstWord(rest, rest);
                if (!knownList(list))
                    return fail("unknown progress list '" + std::string(list) +
                                "' (clear, after, itemGet, itemUse, inventory)");
                if (rest.empty()) return fail("expect " + std::string(what) + " needs a key");
                step.list = std::string(list);
                step.target = std::string(rest);
            } else {
                return fail("unknown expectation '" + std::string(what) +
                            "' (active, inactive, visible, hidden, progress, no-progress)");
            }
        } else {
            return fail("unknown step '" + std::string(verb) + "'");
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

// A read failure and a parse failure both end up in error; the file name also serves as the source
// named in parse messages.
bool loadScript(const std::string& file, Script& out, std::string& error) {
    std::optional<std::string> text = files::readText(file, kMaxScriptBytes, error);
    if (!text) {
        error = "cannot read the script " + file + ": " + error;
        return false;
    }
    return parseScript(*text, file, out, error);
}

// Plain forwarding to the HeadlessRunner. Its tapAt and pressKey each run one frame and advance
// runs as many as the time needs, and all three refresh lastFrame(), so an expectation after such
// a step sees its effect.
Engine& HeadlessScriptHost::engine() { return runner_.engine(); }
void HeadlessScriptHost::advance(int ms) { runner_.advance(ms); }
void HeadlessScriptHost::tapAt(Vec2 pixel) { runner_.tapAt(pixel); }
void HeadlessScriptHost::pressKey(Key key) { runner_.pressKey(key); }
const DrawRecord& HeadlessScriptHost::lastFrame() const { return runner_.lastFrame(); }

namespace {

// Carries out one step. It holds references only, so the host and the title must outlive it, and a
// title written here stays with the owner.
class Player {
public:
    Player(ScriptHost& host, std::string& title) : host_(host), title_(title) {}

private:
    Engine& engine() { return host_.engine(); }

    // Asks for the current scene on every call, because an earlier step may have switched it. On
    // failure why tells a missing object from a missing scene.
    GameObject* find(const std::string& path, std::string& why) {
        Scene* scene = engine().scene();
        GameObject* object = scene ? scene->find(path) : nullptr;
        if (!object) why = "no object at " + path + (scene ? " in the scene " + scene->name() : " (no scene)");
        return object;
    }

    // The first object at or under `root`, in tree order, active and showing the sprite.
    static GameObject* showing(GameObject& root, const std::string& sprite) {
        // An inactive object makes everything below it inactive, so the whole branch can be
        // skipped.
        if (!root.activeInHierarchy()) return nullptr;
        // An object may carry several graphics, and one enabled graphic with the right sprite is
        // enough. The object itself is tried before its children, so a parent wins over a match
        // below it.
        for (Graphic* g : root.getComponents<Graphic>())
            if (g->enabled() && g->sprite() && g->sprite()->name() == sprite) return &root;
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (GameObject* found = showing(*root.child(i), sprite)) return found;
        return nullptr;
    }

    // The object must come from find(), which guarantees that a scene exists. The tap goes to a
    // pixel and not to the object, so the step passes even if something lying on top receives it.
    bool tapObject(GameObject& object, std::string& why) {
        std::optional<Vec2> point = tapPointOf(*engine().scene(), engine().platform().screenSize(), object, &why);
        if (!point) {
            why = "cannot tap it: " + why;
            return false;
        }
        host_.tapAt(*point);
        return true;
    }

public:
    // Returns false with the reason in why when the step fails. The expectation steps run no
    // frames; they judge the state that earlier steps left behind.
    bool play(const ScriptStep& step, std::string& why) {
        switch (step.kind) {
            case ScriptStepKind::TapObject: {
                GameObject* object = find(step.target, why);
                return object && tapObject(*object, why);
            }
            case ScriptStepKind::TapSprite: {
                GameObject* root = find(step.target, why);
                if (!root) return false;
                GameObject* object = showing(*root, step.sprite);
                if (!object) {
                    why = "nothing active under " + step.target + " shows the sprite " + step.sprite;
                    return false;
                }
                return tapObject(*object, why);
            }
            case ScriptStepKind::TapPoint:
                host_.tapAt(step.point);
                return true;
            case ScriptStepKind::PressKey:
                host_.pressKey(step.key);
                return true;
            case ScriptStepKind::Wait:
                host_.advance(step.ms);
                return true;
            case ScriptStepKind::WaitUntilActive:
            case ScriptStepKind::WaitUntilInactive: {
                const bool wantActive = step.kind == ScriptStepKind::WaitUntilActive;
                // In steps of about a frame; the object may appear only later, so its
                // absence is a failure only at the end.
                constexpr int kStepMs = 16;
                // The state is checked before the time limit, so a limit of 0 still gets one check
                // and a change in the last slice counts. With step.ms = 40 the loop advances 16,
                // 16 and 8 ms and checks at 0, 16, 32 and 40.
                for (int waited = 0;; waited += kStepMs) {
                    // Looked up again in every round: the frames in between may create or destroy
                    // the object or change the scene, so a pointer from an earlier round cannot be
                    // kept.
                    GameObject* object = engine().scene() ? engine().scene()->find(step.target) : nullptr;
                    if (object && object->activeInHierarchy() == wantActive) return true;
                    if (waited >= step.ms) {
                        // Repeats the failed lookup to get its message into why. Waiting for
                        // "inactive" also fails on a missing object, since absent does not count
                        // as inactive.
                        if (!object) return find(step.target, why) != nullptr;
                        why = std::string(wantActive ? "still inactive" : "still active") + " after " + std::to_string(step.ms) + " ms";
                        return false;
                    }
                    host_.advance(std::min(kStepMs, step.ms - waited));
                }
            }
            case ScriptStepKind::Screenshot: {
                bool written = engine().platform().captureScreen(step.target);
                // Only a host that draws can fail here. With the headless platform, whose
                // captureScreen returns false after noting the request, the step logs a line and
                // passes.
                if (!written && host_.draws()) {
                    why = "the screenshot was not written";
                    return false;
                }
                if (!written) engine().log().info("script: no screenshot " + step.target + " (this backend draws nothing)");
                host_.screenshotTaken(step.target);
                return true;
            }
            case ScriptStepKind::Title:
                title_ = step.target;
                return true;
            case ScriptStepKind::ExpectActive:
            case ScriptStepKind::ExpectInactive: {
                GameObject* object = find(step.target, why);
                if (!object) return false;
                bool wantActive = step.kind == ScriptStepKind::ExpectActive;
                if (object->activeInHierarchy() == wantActive) return true;
                // The object's own flag is on although it is inactive in the hierarchy, so the
                // cause lies higher up, and the message says so to save a search.
                if (wantActive && object->activeSelf()) {
                    why = "it is inactive (its own flag is on: an ancestor is inactive)";
                } else {
                    why = wantActive ? "it is inactive" : "it is active";
                }
                return false;
            }
            case ScriptStepKind::ExpectVisible:
            case ScriptStepKind::ExpectHidden: {
                GameObject* object = find(step.target, why);
                if (!object) return false;
                // Visibility comes from the last recorded frame, while the lookup uses the live
                // scene. A missing object fails "expect hidden" as well, so a mistyped path does
                // not pass unnoticed.
                Visibility seen = host_.lastFrame().visibility(*object);
                bool wantVisible = step.kind == ScriptStepKind::ExpectVisible;
                if (seen.visible() == wantVisible) return true;
                why = wantVisible ? "not visible: " + seen.reason : std::string("it is visible");
                return false;
            }
            case ScriptStepKind::ExpectProgress:
            case ScriptStepKind::ExpectNoProgress:
                return expectProgress(step, why);
        }
        return true;
    }

private:
    // Empty, with `why`, when no single progress file can be named; noFile is set
    // when there is none at all.
    std::filesystem::path progressFile(std::string& why, bool& noFile) {
        // A title "Foo" leads to SaveData_Foo.json and nothing else. Without a title the folder is
        // searched, and the file is accepted only if there is exactly one candidate.
        std::filesystem::path folder = engine().platform().dataFolder();
        if (!title_.empty()) {
            std::filesystem::path file = folder / ("SaveData_" + title_ + ".json");
            noFile = !files::exists(file);
            if (noFile) why = "no progress file " + file.string();
            return noFile ? std::filesystem::path() : file;
        }
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        // A folder that cannot be opened yields no entries and so counts as having no progress
        // file. SaveData_System.json is left out, or it would make a second candidate beside a
        // title's file.
        for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("SaveData_") && name.ends_with(".json") && name != "SaveData_System.json")
                found.push_back(entry.path());
        }
        if (found.size() == 1) return found.front();
        // With several candidates noFile stays false, which makes both kinds of progress
        // expectation fail instead of picking a file by chance.
        noFile = found.empty();
        why = found.empty() ? "no progress file (SaveData_<title>.json) in " + folder.string()
                            : "several progress files in " + folder.string() + "; name one with 'title <name>'";
        return {};
    }

    bool expectProgress(const ScriptStep& step, std::string& why) {
        bool noFile = false;
        std::filesystem::path file = progressFile(why, noFile);
        // Before the first save there is no file: nothing is recorded yet.
        if (file.empty()) return noFile && step.kind == ScriptStepKind::ExpectNoProgress;
        std::string error;
        std::optional<std::string> text = files::readText(file, kMaxProgressBytes, error);
        if (!text) {
            why = "cannot read the progress file: " + error;
            return false;
        }
        if (jsonTextDepth(*text) > kMaxProgressDepth) {
            why = "the progress file " + file.string() + " is nested deeper than " +
                  std::to_string(kMaxProgressDepth) + " levels";
            return false;
        }
        // The false argument turns off exceptions: malformed text gives a discarded value, which
        // the next check catches.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            why = "the progress file " + file.string() + " is not a JSON object";
            return false;
        }
        // A missing list, or one that is not an array, counts as not holding the key, so
        // "no-progress" passes then. Only strings are compared: the number 3 in the list does not
        // match the key "3".
        bool present = false;
        if (auto it = doc.find(step.list); it != doc.end() && it->is_array())
            for (const auto& v : *it)
                if (v.is_string() && v.get<std::string>() == step.target) present = true;
        bool want = step.kind == ScriptStepKind::ExpectProgress;
        if (present == want) return true;
        // The list is printed as it stands in the file, as in: missing from "clear" of
        // SaveData_Foo.json (["A","B"]).
        std::string listed;
        if (auto it = doc.find(step.list); it != doc.end()) listed = it->dump();
        why = std::string(want ? "missing from" : "present in") + " \"" + step.list + "\" of " +
              file.filename().string() + " (" + (listed.empty() ? "no such list" : listed) + ")";
        return false;
    }

    ScriptHost& host_;
    std::string& title_;
};

}  // namespace

// The Player is made anew for each step; title_ belongs to the ScriptPlayer and so reaches the
// steps that follow.
bool ScriptPlayer::play(const ScriptStep& step, std::string& why) { return Player(host_, title_).play(step, why); }

// One ScriptPlayer serves the whole run, so a title holds until the next title step. stepsRun
// counts the steps that passed, without the failing one: a failure at the third step leaves it 2
// higher than it began. An empty script returns the result as initialised.
ScriptResult runScript(const Script& script, ScriptHost& host) {
    ScriptResult result;
    ScriptPlayer player(host);
    for (const ScriptStep& step : script.steps) {
        std::string why;
        if (!player.play(step, why)) {
            result.ok = false;
            result.message = script.source + ":" + std::to_string(step.line) + ": " + step.text + ": " + why;
            return result;
        }
        ++result.stepsRun;
    }
    return result;
}

}  // namespace engine
