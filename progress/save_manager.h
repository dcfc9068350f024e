// The save store: the player's progress as five lists of progress keys, the sound
// settings as four values, and the two JSON files they live in. Every change of
// progress is written at once. A file that cannot be read (or a folder where a file
// belongs) is kept aside and the game goes on with empty progress (or the scene's sound
// values); one that cannot even be kept aside is never written over while the game
// runs. Writes are atomic and never larger than the readers accept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class GameManager;

class SaveManager : public engine::Component {
public:
    // The content of the progress file, in file order.
    struct Player {
        std::vector<std::string> clear;
        std::vector<std::string> after;
        std::vector<std::string> itemGet;
        std::vector<std::string> itemUse;
        std::vector<std::string> inventory;
    };
    // The content of the sound settings file, in file order.
    struct SystemSetting {
        bool bgmMute = false;
        bool seMute = false;
        float bgmVol = 0.0f;
        float seVol = 0.0f;
    };

    // Scene.
    engine::Ref<GameManager> gm;
    std::vector<engine::SpritePtr> item_ClearSavePlus;

    // Run time.
    std::string dataPath;
    Player player;
    SystemSetting systemSetting;
    // Read-only views of the lists of `player`, which every check reads.
    const std::vector<std::string>* loadData_Clear = &empty_;
    const std::vector<std::string>* loadData_After = &empty_;
    const std::vector<std::string>* loadData_ItemGet = &empty_;
    const std::vector<std::string>* loadData_ItemUse = &empty_;
    const std::vector<std::string>* loadData_Inventory = &empty_;

    // An empty path when the title is refused (see onCreate).
    std::string DataPath() const;
    std::string DataPath_System() const;

    void Save_Clear(const std::string& name);
    void Save_After(const std::string& name);
    void Save_ItemGet(const std::string& name, const std::optional<std::string>& invName);
    void Save_ItemUse(const std::string& use, const std::string& invName, const std::string& get,
                      const std::string& clear);
    void Save_ItemMatching(const std::string& item1, const std::string& item2, const std::string& after);

    bool Check_Clear(const std::string& name) const;
    bool Check_After(const std::string& name) const;
    bool Check_ItemGet(const std::string& name) const;
    bool Check_ItemUse(const std::string& name) const;
    const std::vector<std::string>& Check_Inventory() const { return *loadData_Inventory; }

    void SaveData_Load();
    void Save_System(bool bgmMute, bool seMute, float bgmVol, float seVol);
    // The four values in file order, or nothing when the file cannot be read (the
    // caller then keeps the scene's sound values).
    std::optional<SystemSetting> Load_System();

    // Whether the game's title was refused (it would make the two files one).
    bool titleRefused() const { return titleRefused_; }

    // The largest file the store writes and reads back; real files are a few
    // kilobytes. A save that would be larger is refused and the previous file kept.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    // What the player is told, once, when progress stops reaching the disk.
    static constexpr const char* kCannotSaveNotice = "進行状況を保存できません";

protected:
    void onCreate() override;

private:
    void Item_ClearSavePlus(const std::string& name);
    void SavePlayerData(const Player& data);
    std::optional<Player> LoadPlayerData();
    void SaveSystemData(const SystemSetting& data);
    std::optional<SystemSetting> LoadSystemData();

    void append(std::vector<std::string>& list, const std::string& value);
    void remove(std::vector<std::string>& list, const std::string& value);
    void repointViews();
    // One of the two files and whether it must be left alone: it could not be read
    // and could not be kept aside either.
    struct FileGuard {
        const char* what;
        bool leaveAlone = false;
        // The last save of this file did not land: said once, until one lands again.
        bool failing = false;
    };
    std::optional<std::string> readOrKeepAside(const std::string& path, FileGuard& file);
    void keepAsideOrLeaveAlone(const std::string& path, FileGuard& file, const std::string& problem);
    void keepAsideIfNotAFile(const std::string& path, FileGuard& file);
    void writeFile(const std::string& path, const std::string& text, FileGuard& file);
    void saveFailed(FileGuard& file, const std::string& why);
    // A progress file of a format this version does not know is kept aside, never
    // read as empty progress nor saved over; true when `text` is one.
    bool keptAsideIfOtherFormat(const std::string& text);

    static inline const std::vector<std::string> empty_{};
    bool titleRefused_ = false;
    FileGuard progressFile_{"progress file"};
    FileGuard settingsFile_{"sound settings file"};
    bool notDurableLogged_ = false;
    // The progress file on disk has been looked at (loaded, or checked before the
    // first save of a new game).
    bool progressLooked_ = false;
    // Keys of each file that this version does not read (a later version's), as a
    // compact JSON object taken at the last load; every save writes them back.
    std::string playerOtherKeys_, systemOtherKeys_;
};
