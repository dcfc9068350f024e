// Checks a game's content with the real engine and the game's types, headless: the
// scenes are loaded (not started), the camera fitting is run for each screen shape,
// and what a player would meet is reported as findings with file, object path and
// reason:
//   - a root canvas or a sprite on a layer that no camera draws;
//   - a control (an element with a Button, an interactable Slider or a pointer
//     handler with a raycast graphic; a world touch area) cut by the screen's edge or
//     reaching under the banner at one of the shapes;
//   - a control smaller than 44 x 44 pixels at 540 x 960, or wholly covered there by
//     another touch area shown with it;
//   - a touch area of a room that lies partly under one of the game screen's controls
//     (turn arrows, hint and settings buttons) at 540 x 960;
//   - a picture name, room picture or sound the content does not hold;
//   - a hint set whose pictures or place map are missing;
//   - an animation event that reaches no component on its animator's object (its
//     receiver deleted or renamed) or whose argument fits none, and an event a
//     component waits for that cannot happen (the view transition's Flag.Action
//     (ImageFade), the room turn's and the fade's Finish, a gimmick's AnimationEnd);
//   - an item whose icon is not shipped, a lamp whose light picture (its name and
//     "_LightON") is missing, and a close-up view whose picture (its name, or its name
//     with "_After" once an after-change gimmick has changed it) is not in the game
//     manager's roomSprites_name, the pictures the game loads at the start;
//   - a clue file beside a scene (Scenes/<scene>.clues.json, as the progress check
//     reads it) that cannot be read, or names a lock, an object or a key the scene
//     does not have;
//   - a text the content can show (a label's own, the hint texts, the ad controller's
//     error texts) that, set in its label's box at 540 x 960 with the game's font,
//     is wider or taller than the box or breaks against the line-breaking rules, or
//     holds a character the font cannot draw (no glyph, a NUL, a noncharacter, a
//     control character, a letter heaped with combining marks).
// A control outside the screen at every shape is parked there (moved in at run time)
// and is not a layout fault.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_text.h"

struct Finding {
    std::string file;
    std::string path;  // object path, empty for the file as a whole
    std::string reason;
};

struct Shape {
    const char* name;
    engine::ScreenSize screen;
};

// 3:4, 9:16, 9:19.5, 9:21 and 16:9.
const std::vector<Shape>& checkedShapes();

// The font the texts are measured with: the front end's default.
inline constexpr const char* kCheckFont = engine::SdlText::kDefaultFont;

// Every Scenes/*.scene.json under the content folder, in name order.
std::vector<Finding> checkContent(const std::filesystem::path& contentRoot, const std::string& fontPath = kCheckFont);
// One scene file of that content folder.
std::vector<Finding> checkSceneFile(const std::filesystem::path& contentRoot, const std::filesystem::path& file,
                                    const std::string& fontPath = kCheckFont);

std::string formatFinding(const Finding& f);
