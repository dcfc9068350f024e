// The moves a player can make in a game's content, read from its loaded scene with
// the game's own types: every tap binding of the scene (touch areas, buttons, pressable
// buttons) says which component a tap reaches, and that component's fields say what
// the tap needs (an item selected, a key not yet cleared) and what it records through
// the save store's rules. A state is the progress file (the four lists as sets, the
// inventory counted per name). Where the player stands is left out: turning and
// opening or closing views never change progress, and every room can be turned to from
// any other, so each move carries the way to where it is made instead. What the player
// can reach in a state follows the components' own creation rules: a pick-up taken is
// gone, a solved object opens instead of showing its view, a character waits for the
// one before it, an animation gimmick uncovers its parts once cleared.
//
// A dial or sequence is one move to its answer, made only when its scene lets the
// answer be entered (lock_check.h: the answer fits the dials, each value has a face,
// each dial or answer key has its key bound). Not modelled, because no progress
// depends on it: the dial values on the way, the lamp's light (lit whenever the lamp is reachable), open
// pictures (open whenever their object is solved), the order of the inventory slots.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "progress/save_manager.h"
#include "tools/solve_check/tap_rules.h"

namespace engine {
class Component;
class GameObject;
class Scene;
class TypeRegistry;
}  // namespace engine

namespace solve {

// A progress state: the save store's four lists as sets of interned names, then the
// inventory as a count per inventory name; and what the player knows beyond the file:
// which locks' answers they have seen (a clue seen once is remembered when it is gone).
struct State {
    std::vector<std::uint64_t> bits;
    std::vector<std::uint8_t> inventory;
    std::vector<std::uint64_t> seen;  // a bit per lock with clues, by its index among them
    bool operator==(const State&) const = default;
    bool sameProgress(const State& o) const { return bits == o.bits && inventory == o.inventory; }
};

enum class MoveKind { Take, Place, UseOn, Give, Solve, Combine, Enter };

struct Move {
    MoveKind kind = MoveKind::Take;
    int object = -1;  // the object acted on (GameModel::objects index); Combine: -1
    int a = -1;       // a name: the item spent or taken; Combine: the first ingredient
    int b = -1;       // Combine: the second ingredient; Place: the spot's name
};

class GameModel {
public:
    enum List { kClear = 0, kAfter = 1, kItemGet = 2, kItemUse = 3 };

    // Reads the scene (loaded, not started). A scene the model cannot be built from
    // (no game manager, no rooms) gives nothing and `error`.
    static std::optional<GameModel> build(engine::Scene& scene, std::string& error);

    // The objects that show a lock's answer (each with the key that must be cleared
    // first, or -1). A lock with clues is solved only once one of them has shown: the
    // player enters what they have seen. A lock without is solved at any time. Set
    // before exploring. A clue `once` names a key (`once` -1: always); the caller
    // refuses names the content does not know.
    void setClues(int lockKey, std::vector<std::pair<int, int>> clues);
    bool clueShown(const State& s, const std::vector<bool>& reach, int lockKey) const;
    // Whether the state remembers the lock's clue as seen.
    bool clueSeen(const State& s, int lockKey) const;

    State initial() const;
    // The moves available in `s`, each with the state it leads to.
    // `reach`, when given, gets what is reachable in `s` (as reachable() gives it).
    void successors(const State& s, std::vector<std::pair<Move, State>>& out, std::vector<bool>* reach = nullptr) const;
    bool finished(const State& s) const { return has(s, kClear, gameClear_); }

    // "room 1 > Danboru: use Cutter on Box", as made from `from`.
    std::string describe(const State& from, const Move& m) const;
    SaveManager::Player progress(const State& s) const;
    // The state of a progress file; names the content never records are dropped.
    State fromProgress(const SaveManager::Player& p) const;

    // Which objects the player can reach in `s` (see the file comment).
    std::vector<bool> reachable(const State& s) const;
    // Whether the object shows what it draws in `s`: reachable, and a View on it (a
    // picture switched on by progress) says it is on.
    bool shown(const State& s, const std::vector<bool>& reach, int object) const;

    bool has(const State& s, List l, int name) const;
    int count(const State& s, int name) const;  // held in the inventory
    int name(const std::string& n) const;       // -1 for a name the content never uses
    const std::string& nameOf(int n) const { return names_[static_cast<std::size_t>(n)]; }
    std::size_t nameCount() const { return names_.size(); }
    int objectIndex(const std::string& path) const;
    const std::string& pathOf(int object) const { return paths_[static_cast<std::size_t>(object)]; }
    std::size_t objectCount() const { return paths_.size(); }

    // What the content holds, for the checks.
    struct Lock {  // a dial or a sequence: solved by entering its answer
        int object = -1;
        int key = -1;  // the key of its view, recorded when solved
        bool sequence = false;  // a ButtonSelectGimmick; else a ButtonGimmick
        int type = 0;           // the component's Type, as stored
        std::vector<int> select, answer;
        // Dial: how many values each dial steps through (its faces). Sequence: how many
        // keys it can show (positions or buttonControllers). -1: not known.
        int faces = -1;
        // What each value shows, where the scene says it: a sprite's name, a tint as
        // "#rrggbb"; empty when not known (a position, a rotation).
        std::vector<std::string> faceNames;
        int slots = 0;    // sequence: display slots (points)
        int targets = 0;  // dial: the pictures showing the values (transforms for Rotation)
        // The keys bound to its Button: (object, the dial or key index passed).
        std::vector<std::pair<int, int>> keys;
        bool enterable = true;  // the answer can be entered (set by the lock check)
    };
    const std::vector<Lock>& locks() const { return locks_; }
    // The objects an item is used on: placement spots, item-use gimmicks, characters.
    const std::vector<int>& itemTargets() const { return itemTargets_; }
    // Close-up views (objects) and the pick-ups (objects).
    const std::vector<int>& views() const { return viewObjects_; }
    const std::vector<int>& pickups() const { return pickupObjects_; }
    // Names that can stand in the inventory.
    const std::vector<int>& inventoryNames() const { return inventoryNames_; }
    // The hint window's sets in its order (their keys), if the scene has the window.
    bool hasHintWindow() const { return hasHintWindow_; }
    const std::vector<int>& hintKeys() const { return hintKeys_; }
    // The hint sets' texts, in the window's order (parallel to hintKeys()).
    struct HintTexts {
        std::string name, hint1text, hint2text, answerText;
    };
    const std::vector<HintTexts>& hintTexts() const { return hintTexts_; }
    // Whether a move of the content can record `name` in the clear list.
    bool clearKey(int name) const;
    // Whether `name` is an item (picked up, spent or stood in the inventory).
    bool isItem(int name) const;
    // The objects called `name`.
    std::vector<int> objectsNamed(const std::string& name) const;
    // The keys recorded where the item is spent (a gimmick, a character, a spot).
    std::vector<int> keysUsing(int item) const;
    bool hasEnding() const { return !endingViews_.empty(); }
    // The name recorded in the clear list when the game is finished.
    int gameClear() const { return gameClear_; }
    // The key of the view that the object called `name` opens, -1 when no trigger
    // has that name: what a hint set named after the trigger meant.
    int viewKeyOfTrigger(int name) const;
    // The inventory names a move spends.
    std::vector<int> spent(const State& before, const State& after) const;

    // What the scene has that the game does not turn on as the model would otherwise
    // assume, each as (kind, what): a close-up filed under another room than its
    // trigger's, a view nested deeper than the game manager's view stack (both never
    // open in the model), a character chain whose live hand-over (`next`) and rebuilt
    // one (`zentei`) differ, a tap on a type or operation the tap table does not know
    // (left out of the moves). See objects.cpp.
    const std::vector<std::pair<std::string, std::string>>& objectFaults() const { return objectFaults_; }
    // The depth at which the view object opens at the least (1: from a room), 0 when
    // nothing opens it.
    int viewDepth(int view) const;

private:
    GameModel() = default;
    friend class ModelBuilder;

    int intern(const std::string& n);
    void set(State& s, List l, int name) const;
    void addItem(State& s, int name) const;
    void removeItem(State& s, int name) const;
    int total(const State& s) const;
    void saveItemGet(State& s, int item, int inv) const;
    void saveItemUse(State& s, int use, int inv, int get, int clear) const;
    void saveAfter(State& s, int key) const;
    void saveMatching(State& s, int a, int b, int made) const;
    void clearSavePlus(State& s, int item) const;
    // The end of a Back_Clear sequence of `view`: a view behind its trigger is
    // entered at once, which may be the ending.
    void afterBackClear(State& s, int view) const;
    int viewKeyOf(int object) const;  // the key of the view the object sits in, -1 in a room
    // `held`: a view kept open whatever the triggers say (the one a move was just
    // made in, which the player still sees), -1 for none.
    void reach(const State& s, std::vector<bool>& r, std::vector<int>& via, int held = -1) const;
    std::string route(const std::vector<int>& via, int object) const;

    // How an object's activity follows progress (see reach()).
    enum class Rule { Scene, Room, View, OpenPicture, Uncovered, Before, After, Light };
    struct Trigger {
        int object = -1, view = -1, open = -1, item = -1, enter = -1;
        int viewKey = -1;  // the view's key, recorded in the clear list when it is solved
        bool tappable = false;
        bool opens = true, enters = true;  // false: the game would not show `view` / `enter` (objects.cpp)
    };
    struct Character {
        int object = -1, own = -1, zentei = -1, use = -1, get = -1;
        int nextObject = -1, zenteiObject = -1;  // the characters `next` and `zentei` name
    };
    struct Binding {
        int from = -1;
        int self = -1;  // the target component's object
        engine::Component* target = nullptr;
        std::string method;
        int arg = -1;
        TapRole role = TapRole::None;
    };
    struct ViewRule {
        int type = 0, search = -1, sub = -1;
    };

    // objects.cpp
    void classifyTaps(const engine::TypeRegistry& types);
    void placeViews();
    void checkChains();
    int roomOf(int object) const;  // the room object it lies in, -1 outside every room
    int stack_ = 0;                // entries of the game manager's view stack
    std::vector<int> viewDepth_;   // per viewObjects_ entry, see viewDepth()
    std::vector<std::pair<std::string, std::string>> objectFaults_;

    std::vector<std::string> paths_;
    std::vector<int> parent_;
    std::vector<bool> activeSelf_;
    std::vector<Rule> rule_;
    std::vector<int> ruleArg_;
    std::vector<int> pickupName_;   // object -> item name of an ItemGet on it, -1
    std::vector<int> viewOf_;       // object -> index into viewObjects_ when it is a view, -1
    std::vector<int> nearestView_;  // object -> the view object it sits in, -1
    std::vector<std::optional<ViewRule>> viewRule_;
    std::vector<engine::GameObject*> objects_;

    std::vector<std::string> names_;
    std::vector<int> invOfName_;  // name -> inventory index, -1
    std::vector<int> inventoryNames_;
    std::size_t words_ = 1;
    int gameClear_ = -1;
    int slots_ = 0;

    std::vector<Binding> bindings_;
    std::vector<Trigger> triggers_;
    std::vector<int> viewObjects_;
    std::vector<bool> endingView_;  // per viewObjects_ entry
    std::vector<int> endingViews_;
    std::vector<Character> characters_;
    std::vector<Lock> locks_;
    std::vector<int> pickupObjects_;
    std::vector<int> itemTargets_;
    std::vector<int> hintKeys_;
    std::vector<HintTexts> hintTexts_;
    bool hasHintWindow_ = false;
    std::vector<int> clearKeys_;  // names a move can record in the clear list
    std::vector<int> itemNames_;  // names of items, in any list
    std::vector<std::pair<int, int>> usedAt_;  // (item, key recorded where it is spent)
    std::vector<int> clearSavePlus_;
    struct Combination {
        int a, b, made;
    };
    std::vector<Combination> combinations_;
    std::vector<std::vector<std::pair<int, int>>> clues_;  // by lock key name
    std::vector<int> clueLocks_;                           // lock keys with clues: the bits of State::seen
    std::set<int> viewsWithClues_;                         // the view objects a clue sits in
    // Adds to `s.seen` the locks whose clue shows in `s`; with `held`, also those whose
    // clue inside that view shows there with the progress of `s`: a move made in a
    // view that then closes for good still shows its result before the view goes.
    void see(State& s, int held = -1) const;
};

}  // namespace solve
