// Asset addresses and their confinement to the content folder. Addresses come from
// content and, through item names, from the player-editable progress file, so every
// address is checked before it touches the file system. Depends on std::filesystem.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The reason an address is refused, or an empty text when it is a well-formed
// relative address: segments separated by '/', none empty, "." or "..", no
// backslash, no control character, not absolute.
std::string addressProblem(std::string_view address);

// True when `file` (which must exist) stays inside `root` once both are resolved,
// links included.
bool staysInside(const std::filesystem::path& root, const std::filesystem::path& file);
// The same for a root already made canonical (std::filesystem::canonical), which a
// caller checking many files resolves once.
bool staysInsideCanonical(const std::filesystem::path& realRoot, const std::filesystem::path& file);

// The last segment of an address without its extension ("Assets/a/Main_0.png" ->
// "Main_0").
std::string addressStem(std::string_view address);

}  // namespace engine
