// The text forms of the two save files: compact JSON, keys in field order, every key
// always written, UTF-8 without a byte-order mark. Parsing is strict about types (null
// is a wrong type) and refuses nesting deeper than the format has before the parser
// sees the text. Volumes are mixer levels in decibels: they are brought into the
// mixer's range both ways, so that only finite numbers are written and a hand-edited
// value cannot turn the sound up past full level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "progress/save_manager.h"

namespace save_files {

// `otherKeys`: keys of the file this version does not read, as a reader's Extra
// gave them; written after the record's own.
std::string writePlayer(const SaveManager::Player& player, const std::string& otherKeys = {});
std::string writeSystem(const SaveManager::SystemSetting& setting, const std::string& otherKeys = {});

// The range a volume is kept in: silent to full level. Every scene's volume slider lies
// within it (and clamps further to its own range).
constexpr float kMinVolumeDb = engine::AudioMixer::kSilentDb;
constexpr float kMaxVolumeDb = 0.0f;
// `db` within [kMinVolumeDb, kMaxVolumeDb]; what is not a number reads as full level,
// the store's initial value.
float clampVolume(double db);

// What a file held besides the record's own keys.
struct Extra {
    std::vector<std::string> names;  // of the keys this version does not read, in file order
    std::string otherKeys;           // those keys and their values, a compact JSON object
    bool anyOwnKey = false;          // at least one of the record's own keys was there
};

// nullopt with `error` set when the text is not a valid file; a missing key reads as
// its empty value. Keys the record does not have go to `extra` as they were.
std::optional<SaveManager::Player> readPlayer(const std::string& text, std::string& error, Extra* extra = nullptr);
std::optional<SaveManager::SystemSetting> readSystem(const std::string& text, std::string& error,
                                                     Extra* extra = nullptr);

// The deepest nesting of arrays and objects in `text` (strings skipped), counted
// without recursion.
int nestingDepth(const std::string& text);

}  // namespace save_files
