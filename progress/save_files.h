// The text forms of the two save files: compact JSON, keys in field order, every key
// always written, UTF-8 without a byte-order mark. Parsing is strict about types and
// refuses nesting deeper than the format has before the parser sees the text.
#pragma once

#include <optional>
#include <string>

#include "progress/save_manager.h"

namespace save_files {

std::string writePlayer(const SaveManager::Player& player);
std::string writeSystem(const SaveManager::SystemSetting& setting);

// nullopt with `error` set when the text is not a valid file; a missing key reads as
// its empty value.
std::optional<SaveManager::Player> readPlayer(const std::string& text, std::string& error);
std::optional<SaveManager::SystemSetting> readSystem(const std::string& text, std::string& error);

// The deepest nesting of arrays and objects in `text` (strings skipped), counted
// without recursion.
int nestingDepth(const std::string& text);

}  // namespace save_files
