/*
 * Changes to progress are made in memory first: the Save_ methods edit the lists of `player`
 * through append and remove, then SavePlayerData turns the whole struct into text and writeFile
 * decides whether it may go to disk. Loading runs the other way, through readOrKeepAside and the
 * save_files parsers, and remembers unknown keys for the next write. Each file has its own
 * FileGuard; once its leaveAlone is set, nothing here clears it, and both reading and writing of
 * that file stop. onCreate has to run first, because both paths are built on the folder it stores.
 */
#include "progress/save_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"
#include "progress/save_files.h"

namespace {

bool holds(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The separator depends on what has been gathered so far, so {"a", "b"} gives "a, b" and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// The order matters: the folder comes first because both paths start with it, and the title is
// judged before the first DataPath() call, so a refused title already yields an empty path in the
// steps below.
void SaveManager::onCreate() {
    dataPath = engine().platform().dataFolder();
    // A title of "System" would make the progress file the sound settings file.
    if (gm && gm->Title() == "System") {
        titleRefused_ = true;
        log().error("the game title \"System\" is reserved for the sound settings file; progress will not be saved");
    }
    // Leftovers of a write that was cut off: the real files are complete either way.
    if (!DataPath().empty()) engine::files::removeStaleTemporaries(DataPath());
    engine::files::removeStaleTemporaries(DataPath_System());
    // Before anyone asks whether the files exist: a folder in a file's place would make
    // every save fail.
    if (!DataPath().empty()) keepAsideIfNotAFile(DataPath(), progressFile_);
    keepAsideIfNotAFile(DataPath_System(), settingsFile_);
}

// An empty result means there is no progress file, and callers must test for it before touching
// the disk. With the folder "/data" and the title "Attic" the path is "/data/SaveData_Attic.json".
std::string SaveManager::DataPath() const {
    if (titleRefused_ || !gm) return {};
    return dataPath + "/SaveData_" + gm->Title() + ".json";
}

std::string SaveManager::DataPath_System() const { return dataPath + "/SaveData_System.json"; }

// Until this has run once the views point at the shared empty list and every check by name answers
// false. Growing a list or assigning a whole new Player leaves the addresses of the members
// unchanged, so calling it again is harmless.
void SaveManager::repointViews() {
    loadData_Clear = &player.clear;
    loadData_After = &player.after;
    loadData_ItemGet = &player.itemGet;
    loadData_ItemUse = &player.itemUse;
    loadData_Inventory = &player.inventory;
}

// Adds without looking for duplicates; a caller that wants a key only once tests with holds first.
void SaveManager::append(std::vector<std::string>& list, const std::string& value) {
    list.push_back(value);
    repointViews();
}

// Erases the first match only: {"coin", "coin"} keeps one "coin". A value that is not in the list
// changes nothing.
void SaveManager::remove(std::vector<std::string>& list, const std::string& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
    repointViews();
}

// A name already in the list still leads to a write, so a repeated call also retries a save that
// failed before.
void SaveManager::Save_Clear(const std::string& name) {
    if (holds(player.clear, name)) {
        log().info("重複している名前：クリア");
    } else {
        append(player.clear, name);
        log().info("セーブ（クリア）：" + name);
    }
    SavePlayerData(player);
}

void SaveManager::Save_After(const std::string& name) {
    if (holds(player.clear, name)) {
        log().info("重複している名前：アフター");
        return;
    }
    // Both lists grow before the single write, so one save carries the key in both.
    append(player.clear, name);
    append(player.after, name);
    SavePlayerData(player);
}

void SaveManager::Save_ItemGet(const std::string& name, const std::optional<std::string>& invName) {
    if (holds(player.itemGet, name)) {
        log().info("重複している名前");
        return;
    }
    append(player.itemGet, name);
    // The two lists may hold different names for one item: name "KeyA" with invName "Key" records
    // "KeyA" as obtained and puts "Key" in the inventory. The duplicate test above looks at "KeyA"
    // only.
    append(player.inventory, invName ? *invName : name);
    Item_ClearSavePlus(name);
    SavePlayerData(player);
}

// `use` alone decides whether the call counts; a second call with it changes no list. Empty
// strings stand for "none" here. For use "Battery", empty invName, get "Lamp" and clear "Box", the
// battery is marked used and leaves the inventory, the lamp is marked obtained and enters it, and
// "Box" joins the clear list, all in one write.
void SaveManager::Save_ItemUse(const std::string& use, const std::string& invName, const std::string& get,
                               const std::string& clear) {
    if (holds(player.itemUse, use)) {
        log().info("重複している名前");
        return;
    }
    append(player.itemUse, use);
    log().info("セーブ：Item Use");
    if (!get.empty()) {
        append(player.itemGet, get);
        append(player.inventory, get);
        log().info("セーブ：Item Get");
    }
    if (invName.empty()) {
        remove(player.inventory, use);
        log().info("セーブ：インベントリーから" + use + "を削除");
    } else {
        remove(player.inventory, invName);
        log().info("セーブ：インベントリーからinvName" + invName + "を削除");
    }
    if (!clear.empty()) append(player.clear, clear);
    SavePlayerData(player);
}

// Both parts leave and the result arrives in memory before the one write at the end, so no
// half-finished combination is saved. A part missing from the inventory is still recorded as used.
void SaveManager::Save_ItemMatching(const std::string& item1, const std::string& item2, const std::string& after) {
    append(player.itemUse, item1);
    remove(player.inventory, item1);
    append(player.itemUse, item2);
    remove(player.inventory, item2);
    append(player.itemGet, after);
    append(player.inventory, after);
    Item_ClearSavePlus(after);
    SavePlayerData(player);
}

// The sprites serve only as a list of names: obtaining an item named there also marks it cleared,
// so Check_Clear answers true for it. Null entries are skipped, and stopping at the first match
// adds the key once even if two sprites share the name. Nothing is written here; the caller saves
// afterwards.
void SaveManager::Item_ClearSavePlus(const std::string& name) {
    for (auto& sprite : item_ClearSavePlus) {
        if (sprite && sprite->name() == name) {
            append(player.clear, name);
            log().info("アイテム　クリアセーブ＋：" + name);
            return;
        }
    }
}

bool SaveManager::Check_Clear(const std::string& name) const { return holds(*loadData_Clear, name); }
bool SaveManager::Check_After(const std::string& name) const { return holds(*loadData_After, name); }
bool SaveManager::Check_ItemGet(const std::string& name) const { return holds(*loadData_ItemGet, name); }
bool SaveManager::Check_ItemUse(const std::string& name) const { return holds(*loadData_ItemUse, name); }

// Replaces all progress in memory, including changes whose save failed. A missing file gives empty
// lists as well.
void SaveManager::SaveData_Load() {
    // An unreadable file has been kept aside by then; play goes on from empty progress.
    player = LoadPlayerData().value_or(Player{});
    repointViews();
}

void SaveManager::Save_System(bool bgmMute, bool seMute, float bgmVol, float seVol) {
    // What is kept is what the file will read back.
    systemSetting = SystemSetting{bgmMute, seMute, save_files::clampVolume(bgmVol), save_files::clampVolume(seVol)};
    SaveSystemData(systemSetting);
    log().info("Save system data");
}

// When nothing could be loaded, systemSetting keeps its former values and the caller learns of it
// from the empty result.
std::optional<SaveManager::SystemSetting> SaveManager::Load_System() {
    auto loaded = LoadSystemData();
    if (loaded) systemSetting = *loaded;
    return loaded;
}

// An empty path from keepAside means the move failed. Only then is the guard set; after a
// successful move later saves may write at `path` again.
void SaveManager::keepAsideOrLeaveAlone(const std::string& path, FileGuard& file, const std::string& problem) {
    auto aside = engine::files::keepAside(path);
    if (!aside.empty()) {
        log().error(problem + "; kept aside as " + aside.string());
        return;
    }
    file.leaveAlone = true;
    log().error(problem + "; it could not be kept aside either, so it stays at " + path +
                " and nothing is saved over it while the game runs");
}

void SaveManager::keepAsideIfNotAFile(const std::string& path, FileGuard& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file is the normal first run and passes here. status follows symbolic links, so a
    // link to a regular file passes too.
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return;
    const char* thing = std::filesystem::is_directory(status) ? "a folder" : "something other than a file";
    keepAsideOrLeaveAlone(path, file, std::string(thing) + " stands where the " + file.what + " belongs");
}

std::optional<std::string> SaveManager::readOrKeepAside(const std::string& path, FileGuard& file) {
    // The empty path of a refused title ends here, so loading needs no title test of its own.
    // These cases return nothing without a log line; only a failed read goes on to keep the file
    // aside.
    if (path.empty() || file.leaveAlone || !engine::files::exists(path)) return std::nullopt;
    std::string error;
    auto text = engine::files::readText(path, kMaxFileBytes, error);
    if (!text)
        keepAsideOrLeaveAlone(path, file, std::string("the ") + file.what + " could not be read (" + error + ")");
    return text;
}

void SaveManager::saveFailed(FileGuard& file, const std::string& why) {
    // A full or read-only disk fails every save alike: said once, and again only after
    // a save has landed in between.
    if (file.failing) return;
    file.failing = true;
    log().error(std::string(file.what) + " not saved, the previous file is kept: " + why +
                ". Not repeated until a save lands again");
    // Compared by address, so callers must pass the member itself, never a copy. A failing
    // settings file is only logged; the player sees a notice for progress alone.
    if (&file == &progressFile_) engine().notices().show(kCannotSaveNotice);
}

void SaveManager::writeFile(const std::string& path, const std::string& text, FileGuard& file) {
    // Said once when it was found; nothing may replace a file nobody has kept.
    if (file.leaveAlone) return;
    // The limit is 1 << 20 = 1,048,576 bytes, the same one the reads use: a text of exactly that
    // size is written, one byte more is refused.
    if (text.size() > kMaxFileBytes) {
        saveFailed(file, "it would be " + std::to_string(text.size()) + " bytes, more than the " +
                             std::to_string(kMaxFileBytes) + " it may hold");
        return;
    }
    std::string error;
    const auto result = engine::files::writeTextAtomic(path, text, error);
    // NotDurable counts as landed, since the new content is in place. The results Failed, Failed,
    // Durable, Failed thus log an error, nothing, "saved again", and an error once more.
    if (result != engine::files::WriteResult::Failed && file.failing) {
        file.failing = false;
        log().warning(std::string(file.what) + " saved again");
    }
    switch (result) {
    case engine::files::WriteResult::Durable:
        break;
    case engine::files::WriteResult::Failed:
        saveFailed(file, error);
        break;
    case engine::files::WriteResult::NotDurable:
        // Likely the same on every save; once is enough.
        if (!notDurableLogged_)
            log().warning(std::string(file.what) + " saved, but not safely on disk (" + error +
                          "); a power cut may bring back the previous one. Not repeated for later saves");
        // One flag serves both files, so whichever meets this first is the only one logged.
        notDurableLogged_ = true;
        break;
    }
}

void SaveManager::SavePlayerData(const Player& data) {
    if (DataPath().empty()) return;
    if (!progressLooked_) {
        // A new game replaces the old progress, but not a file this version cannot
        // read: that one is kept aside first.
        progressLooked_ = true;
        if (!progressFile_.leaveAlone && engine::files::exists(DataPath())) {
            std::string error;
            // The result can be ignored: either the file has been moved away, or leaveAlone is now
            // set and writeFile below returns without writing.
            if (auto text = engine::files::readText(DataPath(), kMaxFileBytes, error)) keptAsideIfOtherFormat(*text);
        }
    }
    writeFile(DataPath(), save_files::writePlayer(data, playerOtherKeys_), progressFile_);
}

bool SaveManager::keptAsideIfOtherFormat(const std::string& text) {
    std::string error;
    save_files::Extra extra;
    // Broken text is not handled here; LoadPlayerData deals with it. A file with at least one
    // known key also gives false, so it loads normally and its unknown keys travel along in
    // playerOtherKeys_.
    if (!save_files::readPlayer(text, error, &extra) || extra.anyOwnKey || extra.names.empty()) return false;
    const std::string keys = joined(extra.names);
    const std::string problem = "the progress file holds none of this version's lists, only " + keys +
                                " (a later version's file?); starting from empty progress";
    auto aside = engine::files::keepAside(DataPath(), "other-format");
    if (aside.empty()) {
        progressFile_.leaveAlone = true;
        log().error(problem + "; it could not be kept aside, so it stays at " + DataPath() +
                    " and nothing is saved over it while the game runs");
    } else {
        log().error(problem + "; kept aside as " + aside.string());
    }
    return true;
}

std::optional<SaveManager::Player> SaveManager::LoadPlayerData() {
    // Loading does the format check itself, so the first save after it need not repeat it.
    progressLooked_ = true;
    // Cleared before any early return; otherwise keys from an earlier load would be written into a
    // file started afresh.
    playerOtherKeys_.clear();
    auto text = readOrKeepAside(DataPath(), progressFile_);
    if (!text) return std::nullopt;
    std::string error;
    save_files::Extra extra;
    auto parsed = save_files::readPlayer(*text, error, &extra);
    if (!parsed) {
        keepAsideOrLeaveAlone(DataPath(), progressFile_,
                              "the progress file is broken (" + error + "), starting from empty progress");
        return parsed;
    }
    // Must come before the keys are taken over: they stay with the old file and do not enter the
    // new one.
    if (keptAsideIfOtherFormat(*text)) return std::nullopt;
    playerOtherKeys_ = extra.otherKeys;
    if (!extra.names.empty()) {
        log().warning("the progress file holds keys this version does not read (" + joined(extra.names) +
                      "); they are kept as they are in every save");
    }
    return parsed;
}

void SaveManager::SaveSystemData(const SystemSetting& data) {
    writeFile(DataPath_System(), save_files::writeSystem(data, systemOtherKeys_), settingsFile_);
}

std::optional<SaveManager::SystemSetting> SaveManager::LoadSystemData() {
    auto text = readOrKeepAside(DataPath_System(), settingsFile_);
    if (!text) return std::nullopt;
    std::string error;
    save_files::Extra extra;
    auto parsed = save_files::readSystem(*text, error, &extra);
    if (!parsed) {
        keepAsideOrLeaveAlone(DataPath_System(), settingsFile_, "the sound settings file is broken (" + error + ")");
        return parsed;
    }
    // Taken only from text that parsed, and handed to writeSystem with every later save of the
    // settings.
    systemOtherKeys_ = extra.otherKeys;
    if (!extra.names.empty()) {
        log().warning("the sound settings file holds keys this version does not read (" + joined(extra.names) +
                      "); they are kept as they are in every save");
    }
    return parsed;
}
