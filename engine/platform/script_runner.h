// Scripted runs: a small text format of steps (tap, key, wait, screenshot and
// expectations) played against a running game, by any backend that implements
// ScriptHost (the headless runner here, the window front end in engine/platform/sdl).
// The run stops at the first step that fails, with a message naming the script line.
//
// Format: one step a line; blank lines and lines starting with '#' are skipped.
//   tap <object path>            tap the object where it is drawn ("UI/Title/NewGame";
//                                the rest of the line is the path, spaces included)
//   tap <x>,<y>                  tap a screen pixel (origin top-left, y down)
//   tapsprite <sprite> <path>    tap the first active object at or under the path whose
//                                enabled picture is the sprite of that name (an item in
//                                a row of slots, wherever it lies)
//   key <name>                   press and release a key ("O", "Num1", "Escape", "F5")
//   wait <ms>                    let the game run that many milliseconds
//   wait <ms> until active <path>    let the game run until the object is active in
//   wait <ms> until inactive <path>  the hierarchy (or not), at most that long: the
//                                    step fails if it is not by then (a loading whose
//                                    length depends on the content)
//   screenshot <file.png>        write the screen as last drawn (backends that draw)
//   expect active <path>         the object exists and is active in the hierarchy
//   expect inactive <path>       the object exists and is not active in the hierarchy
//   expect visible <path>        the player sees the object in the last frame drawn:
//                                drawn by a camera that shows its layer, mostly inside
//                                that camera's viewport, alpha above zero and not
//                                covered by an opaque picture (engine/render/draw_record.h;
//                                an object with no picture is seen through those below it)
//   expect hidden <path>         the object exists and the player does not see it
//   expect progress <list> <key>     the progress file's list holds the key
//   expect no-progress <list> <key>  ... does not hold it (or there is no file yet)
//   title <name>                 progress file is SaveData_<name>.json in the data
//                                folder (default: the only SaveData_*.json there other
//                                than SaveData_System.json)
// Lists: clear, after, itemGet, itemUse, inventory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

class DrawRecord;
class Engine;
class HeadlessRunner;

enum class ScriptStepKind { TapObject, TapSprite, TapPoint, PressKey, Wait, WaitUntilActive, WaitUntilInactive, Screenshot,
                            ExpectActive, ExpectInactive, ExpectVisible, ExpectHidden, ExpectProgress, ExpectNoProgress, Title };

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Wait;
    int line = 0;
    std::string text;     // the step as written, for messages
    std::string target;   // object path, file, progress key or title
    std::string sprite;   // sprite name of a tapsprite step
    std::string list;     // progress list
    Vec2 point{0.0f};
    Key key = Key::A;
    int ms = 0;
};

struct Script {
    std::string source;  // file name, for messages
    std::vector<ScriptStep> steps;
};

// False with `error` ("walk.txt:3: unknown step 'jump'") at the first bad line.
bool parseScript(std::string_view text, std::string source, Script& out, std::string& error);
bool loadScript(const std::string& file, Script& out, std::string& error);

// What a backend provides to play a script.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Engine& engine() = 0;
    // Runs the game for ms milliseconds of engine time, in frames.
    virtual void advance(int ms) = 0;
    // Pointer down and up at a pixel, then at least one frame.
    virtual void tapAt(Vec2 pixel) = 0;
    // Press and release within one frame.
    virtual void pressKey(Key key) = 0;
    // Whether frames are drawn, so that a screenshot that is not written is a failure.
    virtual bool draws() const = 0;
    // What the last frame drew (or, headless, would have drawn), for expect visible.
    virtual const DrawRecord& lastFrame() const = 0;
    // After each screenshot step: a screen of the script has been reached (a program
    // may report what it costs).
    virtual void screenshotTaken(const std::string& /*file*/) {}
};

class HeadlessScriptHost : public ScriptHost {
public:
    explicit HeadlessScriptHost(HeadlessRunner& runner) : runner_(runner) {}
    Engine& engine() override;
    void advance(int ms) override;
    void tapAt(Vec2 pixel) override;
    void pressKey(Key key) override;
    bool draws() const override { return false; }
    const DrawRecord& lastFrame() const override;

private:
    HeadlessRunner& runner_;
};

struct ScriptResult {
    bool ok = true;
    int stepsRun = 0;
    std::string message;  // the failure, "walk.txt:7: expect active UI/Game: it is inactive"
                          // or "walk.txt:9: expect visible UI/Loading: not visible: covered by FadeUI/FadePanel"
};

ScriptResult runScript(const Script& script, ScriptHost& host);

// Plays steps one at a time, for callers that look at the game between steps. The
// "title" step's choice is kept across steps.
class ScriptPlayer {
public:
    explicit ScriptPlayer(ScriptHost& host) : host_(host) {}
    // False with `why` when the step fails.
    bool play(const ScriptStep& step, std::string& why);

private:
    ScriptHost& host_;
    std::string title_;
};

}  // namespace engine
