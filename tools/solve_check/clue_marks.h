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

// What a clue file that is not there means: no marks (the default file beside the
// scene), or an error (a file the author named).
enum class Absent { NoMarks, Error };

// The marks of `file`. nullopt and `error` when the file cannot be read (a dangling
// link or a link loop included), is not in this form or gives a lock twice.
std::optional<ClueMarks> readClueMarks(const std::filesystem::path& file, std::string& error, Absent absent = Absent::NoMarks);
std::optional<ClueMarks> parseClueMarks(const std::string& text, std::string& error);

}  // namespace solve
