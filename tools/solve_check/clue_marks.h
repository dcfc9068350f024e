// Which objects show which lock's answer: a side file the content author writes beside
// the scene, `Scenes/<name>.clues.json`:
//
//   {
//     "DrawerLockView": [{"object": "Object2D/.../FloorLamp/Light"}],
//     "ArrowLockView": [{"object": "Object2D/.../ClockView/Face", "once": "ClockView"}]
//   }
//
// Each key is a lock's progress key (the name of the close-up view its dial or
// sequence sits in); each entry an object path that shows the answer while the player
// can see it, with "once" when it shows it only after that key is in the clear list
// (hands a clock only turns to the answer once it runs, say). `//` comments are
// allowed, as in scene files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace solve {

struct ClueMark {
    std::string object;
    std::string once;  // empty: always
};

using ClueMarks = std::map<std::string, std::vector<ClueMark>>;

// The marks of `file`; an absent file is no marks. nullopt and `error` when the file
// cannot be read or is not in this form.
std::optional<ClueMarks> readClueMarks(const std::filesystem::path& file, std::string& error);
std::optional<ClueMarks> parseClueMarks(const std::string& text, std::string& error);

}  // namespace solve
