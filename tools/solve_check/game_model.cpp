/*
 * Turns a loaded scene into a model of its progress and works out which moves a player can make
 * from a given state. ModelBuilder numbers the objects parent first, gives each name an id and
 * gathers rules, triggers, tap bindings and locks; build then resolves what depends on the
 * finished set of views. A State holds bit sets over the name ids, inventory counts and the clues
 * seen. reach finds what can be got at in a state, and successors applies each possible tap to a
 * copy of it. The model keeps pointers into the scene, so the scene must outlive it.
 */
#include "tools/solve_check/game_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/pointer_actions.h"
#include "engine/scene/action_list.h"
#include "engine/ui/button.h"
#include "game/game_complete.h"
#include "game/game_manager.h"
#include "game/object_call.h"
#include "hints/hint_manager.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/animation_gimmick_game1.h"
#include "puzzles/button_controller.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/button_select_gimmick.h"
#include "puzzles/character_item_request.h"
#include "puzzles/dial_slot.h"
#include "puzzles/gimmick_support.h"
#include "puzzles/item_use_gimmick.h"
#include "puzzles/stand.h"
#include "tools/solve_check/lock_check.h"

namespace solve {

using engine::Component;
using engine::GameObject;

namespace {

// The progress lists in a state: clear, after, item got and item used, in the order progress and
// fromProgress write them out. Each takes words_ words of State::bits.
constexpr std::size_t kLists = 4;

// Appends the object before its children, so a parent's index is smaller than its children's. The
// single forward passes in run and reach depend on that order.
void collect(GameObject* o, int parent, std::vector<GameObject*>& out, std::vector<int>& parents) {
    const int me = static_cast<int>(out.size());
    out.push_back(o);
    parents.push_back(parent);
    for (std::size_t i = 0; i < o->childCount(); ++i) collect(o->child(i), me, out, parents);
}

// True when the object or anything below it holds the component, active or not.
bool hasGameComplete(const GameObject& o) {
    if (o.getComponent<GameComplete>()) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (hasGameComplete(*o.child(i))) return true;
    return false;
}

}  // namespace

// Fills one GameModel from one scene, for build to finish. It holds references to both, and its
// run is meant to be called once, since it appends to the model's lists.
class ModelBuilder {
public:
    ModelBuilder(engine::Scene& scene, GameModel& m) : scene_(scene), m_(m) {}

    bool run(std::string& error) {
        std::vector<GameObject*> all;
        // collect fills parent_ in step with `all`, so one index serves the object, its parent and
        // every per-object table sized below.
        for (std::size_t i = 0; i < scene_.rootCount(); ++i) collect(scene_.root(i), -1, all, m_.parent_);
        m_.objects_ = all;
        for (std::size_t i = 0; i < all.size(); ++i) index_[all[i]] = static_cast<int>(i);
        const std::size_t n = all.size();
        m_.paths_.resize(n);
        m_.activeSelf_.resize(n);
        m_.rule_.assign(n, GameModel::Rule::Scene);
        m_.ruleArg_.assign(n, -1);
        m_.pickupName_.assign(n, -1);
        m_.viewOf_.assign(n, -1);
        m_.nearestView_.assign(n, -1);
        m_.viewRule_.assign(n, std::nullopt);
        // Path and active flag are copied here; reach later works from this copy and not from the
        // live objects.
        for (std::size_t i = 0; i < n; ++i) {
            m_.paths_[i] = all[i]->path();
            m_.activeSelf_[i] = all[i]->activeSelf();
        }
        m_.gameClear_ = m_.intern("GameClear");

        GameManager* gm = scene_.findComponent<GameManager>();
        if (!gm) {
            error = "the scene has no game manager";
            return false;
        }
        for (auto& room : gm->rooms)
            if (room) {
                const int r = of(room.get());
                m_.rule_[static_cast<std::size_t>(r)] = GameModel::Rule::Room;
            }
        if (gm->rooms.empty()) {
            error = "the game manager has no rooms";
            return false;
        }
        m_.stack_ = static_cast<int>(gm->rooms_Tree.size());
        // Without an item manager no slots or combinations are read from the scene.
        if (ItemManager* items = gm->itemManager.get()) {
            m_.slots_ = static_cast<int>(items->inventory.size());
            for (auto& row : items->itemMatching) {
                GameModel::Combination c{inv(row.item_1), inv(row.item_2), inv(row.newItem)};
                m_.combinations_.push_back(c);
            }
        }
        // Getting one of these items also puts its name in the clear list, so the names count as
        // clear keys too.
        if (SaveManager* save = gm->saveManager.get())
            for (auto& sprite : save->item_ClearSavePlus)
                if (sprite) m_.clearSavePlus_.push_back(m_.intern(sprite->name()));
        m_.clearKeys_ = m_.clearSavePlus_;
        m_.clearKeys_.push_back(m_.gameClear_);
        if (HintManager* hints = gm->hintManager.get()) {
            m_.hasHintWindow_ = true;
            for (const HintData& d : hints->datas) {
                m_.hintKeys_.push_back(m_.intern(d.name));
                m_.hintTexts_.push_back({d.name, d.hint1text, d.hint2text, d.answerText});
            }
        }

        // Registers the view objects as it goes, through viewObject. Everything below that asks
        // for a view has to wait until this loop has passed over all objects.
        for (std::size_t i = 0; i < n; ++i) components(static_cast<int>(i));
        // The views' rules last: a view object is opened, whatever else it holds.
        for (std::size_t v = 0; v < m_.viewObjects_.size(); ++v) {
            // The view rule replaces one that components may have set on the same object. ruleArg_
            // can keep the older value, but reach does not read it for a view.
            const int o = m_.viewObjects_[v];
            m_.rule_[static_cast<std::size_t>(o)] = GameModel::Rule::View;
            m_.viewOf_[static_cast<std::size_t>(o)] = static_cast<int>(v);
            m_.endingView_.push_back(hasGameComplete(*all[static_cast<std::size_t>(o)]));
            if (m_.endingView_.back()) m_.endingViews_.push_back(o);
        }
        // One pass is enough because parents come first: with a view at index 5, its child 6 takes
        // 5 from it and a grandchild 7 takes 5 from 6. A view is its own nearest view, even inside
        // another view.
        for (std::size_t i = 0; i < n; ++i) {
            const int p = m_.parent_[i];
            if (m_.viewOf_[i] >= 0)
                m_.nearestView_[i] = static_cast<int>(i);
            else if (p >= 0)
                m_.nearestView_[i] = m_.nearestView_[static_cast<std::size_t>(p)];
        }
        // `from` is the object that is tapped and `self` the one holding the component that is
        // called; they can differ, and successors checks them separately.
        for (auto& b : m_.bindings_) b.self = of(&b.target->gameObject());
        // A call into another scene's object reaches nothing here.
        std::erase_if(m_.bindings_, [](const GameModel::Binding& b) { return b.self < 0; });
        // Collects for each lock the objects that press it and the number each press carries.
        // Slider slots are included, since components binds them as "Button" too.
        for (const auto& b : m_.bindings_)
            if (b.method == "Button")
                for (std::size_t k = 0; k < m_.locks_.size(); ++k)
                    if (lockComponents_[k] == b.target) m_.locks_[k].keys.emplace_back(b.from, b.arg);
        // A trigger can be tapped only when its own object has a bound "Action" call that leads
        // back to the ObjectCall on that object.
        for (auto& t : m_.triggers_)
            for (const auto& b : m_.bindings_)
                if (b.from == t.object && b.method == "Action" && dynamic_cast<ObjectCall*>(b.target) &&
                    of(&b.target->gameObject()) == t.object)
                    t.tappable = true;
        // Comes after the calls out of the scene are dropped, so each binding classified here has
        // a valid `self`.
        m_.classifyTaps(scene_.engine().types());
        // Words of 64 bits, rounded up: 64 names take one word and 65 take two.
        m_.words_ = (m_.names_.size() + 63) / 64;
        return true;
    }

private:
    // The object's index, or -1 for null and for an object outside this scene. Callers have to
    // test for -1 before using it as an index.
    int of(const GameObject* o) const {
        auto it = index_.find(o);
        return it == index_.end() ? -1 : it->second;
    }
    // Gives the name a place in the inventory the first time it is asked for. It returns the
    // name's id, not that place; invOfName_ leads from one to the other.
    int inv(const std::string& name) {
        const int id = m_.intern(name);
        if (m_.invOfName_[static_cast<std::size_t>(id)] < 0) {
            m_.invOfName_[static_cast<std::size_t>(id)] = static_cast<int>(m_.inventoryNames_.size());
            m_.inventoryNames_.push_back(id);
        }
        return id;
    }
    // Registers the object as a view once, however many triggers lead to it. The position in
    // viewObjects_ becomes its view number.
    int viewObject(GameObject* o) {
        const int i = of(o);
        if (i >= 0 && std::find(m_.viewObjects_.begin(), m_.viewObjects_.end(), i) == m_.viewObjects_.end())
            m_.viewObjects_.push_back(i);
        return i;
    }
    // The last rule set for an object wins. An index of -1 is ignored, so callers can pass the
    // result of `of` directly.
    void setRule(int o, GameModel::Rule r, int arg) {
        if (o < 0) return;
        m_.rule_[static_cast<std::size_t>(o)] = r;
        m_.ruleArg_[static_cast<std::size_t>(o)] = arg;
    }
    // Calls without a target or a method are left out. An argument that is not an int is stored as
    // -1, and `self` stays -1 until run fills it in.
    void bind(int from, const engine::ActionList& list) {
        for (const engine::BoundCall& call : list.calls()) {
            Component* target = call.target.get();
            if (!target || !call.method) continue;
            int arg = -1;
            if (const int* i = std::get_if<int>(&call.arg)) arg = *i;
            m_.bindings_.push_back({from, -1, target, call.method->name, arg});
        }
    }

    // Reads one object's components into the model. An object may hold several of them, so the
    // blocks are independent and not alternatives. The names the moves look up later are interned
    // here, because name() finds only what is already known.
    void components(int i) {
        GameObject& o = *m_.objects_[static_cast<std::size_t>(i)];
        if (auto* p = o.getComponent<engine::PointerActions>()) {
            bind(i, p->down);
            bind(i, p->click);
        }
        if (auto* b = o.getComponent<engine::Button>()) bind(i, b->onClick);
        // A slider's slot turns its dial by touch, not through a bound call: a press of
        // that dial all the same.
        if (auto* slot = o.getComponent<DialSlot>())
            if (ButtonGimmick* g = slot->gimmick.get()) m_.bindings_.push_back({i, -1, g, "Button", slot->dial});
        if (auto* b = o.getComponent<ButtonController>()) bind(i, b->click);

        // The picture in `open` appears once the target's key is in the clear list. `before` and
        // `after` follow the after list instead, under the name of this object.
        if (auto* call = o.getComponent<ObjectCall>()) {
            GameModel::Trigger t;
            t.object = i;
            if (call->target) {
                t.view = viewObject(&call->target->gameObject());
                t.viewKey = m_.intern(call->target->gameObject().name());
            }
            if (call->open) {
                t.open = of(&call->open->gameObject());
                setRule(t.open, GameModel::Rule::OpenPicture, t.viewKey);
            }
            if (call->item) t.item = of(&call->item->gameObject());
            if (call->enterTheRoom && call->enterTheRoom->target)
                t.enter = viewObject(&call->enterTheRoom->target->gameObject());
            if (call->before) setRule(of(call->before.get()), GameModel::Rule::Before, m_.intern(o.name()));
            if (call->after) setRule(of(call->after.get()), GameModel::Rule::After, m_.intern(o.name()));
            m_.triggers_.push_back(t);
        }
        // A shared pickup has two names: its own records that it was taken, and the shared one is
        // what the inventory counts. Several pickups can thus add up to more than one of the same
        // item.
        if (auto* get = o.getComponent<ItemGet>()) {
            const std::string item = Item::withoutPrefix(o.name()).value_or(std::string());
            if (!item.empty()) {
                m_.pickupName_[static_cast<std::size_t>(i)] = m_.intern(item);
                inv(get->itemShare ? get->itemShareName : item);
                noteItem(item);
                noteItem(get->itemShare ? get->itemShareName : item);
                m_.pickupObjects_.push_back(i);
            }
        }
        if (o.getComponent<ItemOut>() || o.getComponent<AnimationGimmick>() || o.getComponent<AfterChange_Clear>() ||
            o.getComponent<Character_ItemRequest>())
            m_.itemTargets_.push_back(i);
        // The spot's own name is interned even when a shared name is counted: placing records the
        // own name as used, and an unknown name would make the move disappear.
        if (auto* out = o.getComponent<ItemOut>()) {
            const std::string item = Item::withoutPrefix(o.name()).value_or(std::string());
            m_.intern(item);
            inv(out->itemShare ? out->itemShareName : item);
            noteItem(item);
            noteItem(out->itemShare ? out->itemShareName : item);
        }
        if (auto* g = o.getComponent<AnimationGimmick>()) {
            inv(g->useItemName);
            noteItem(g->useItemName);
            const int key = m_.intern(gimmick::parentKey(*g));
            m_.clearKeys_.push_back(key);
            usedAt(g->useItemName, key);
            // This variant also records the key of the view around it. Views are not known yet, so
            // the object is noted and build looks up the key.
            if (auto* g1 = dynamic_cast<AnimationGimmick_Game1*>(g);
                g1 && AnimationGimmick_Game1::variantOf(g1->animationName) == AnimationGimmick_Game1::Variant::PinkMiniChest)
                viewKeyed_.emplace_back(i, std::string());
            if (auto* g1 = dynamic_cast<AnimationGimmick_Game1*>(g)) {
                using V = AnimationGimmick_Game1::Variant;
                // These variants uncover objects when used: the first sub sprite for one, each
                // listed object for the other. Until the gimmick's key is in the clear list, reach
                // treats them as absent.
                const V v = AnimationGimmick_Game1::variantOf(g1->animationName);
                if (v == V::Danboru && !g1->spriteRenderers_Sub.empty() && g1->spriteRenderers_Sub[0])
                    setRule(of(&g1->spriteRenderers_Sub[0]->gameObject()), GameModel::Rule::Uncovered, key);
                if (v == V::FlowerStand)
                    for (auto& go : g1->gameObjects)
                        if (go) setRule(of(go.get()), GameModel::Rule::Uncovered, key);
            }
        }
        // The item given in return is optional, so it gets an inventory place only when it is
        // named.
        if (auto* g = o.getComponent<AfterChange_Clear>()) {
            inv(g->useItemName);
            if (!g->getItemName.empty()) inv(g->getItemName);
            noteItem(g->useItemName);
            noteItem(g->getItemName);
            const int key = m_.intern(gimmick::parentKey(*g));
            m_.clearKeys_.push_back(key);
            usedAt(g->useItemName, key);
        }
        // A character's key is its own object's name. When `zentei` is set, that object's key must
        // be in the clear list before this one accepts anything, as successors checks.
        if (auto* c = o.getComponent<Character_ItemRequest>()) {
            GameModel::Character ch;
            ch.object = i;
            ch.own = m_.intern(o.name());
            if (c->zentei) {
                ch.zentei = m_.intern(c->zentei->gameObject().name());
                ch.zenteiObject = of(&c->zentei->gameObject());
            }
            if (c->next) ch.nextObject = of(&c->next->gameObject());
            ch.use = inv(c->useItemName);
            if (!c->getItemName.empty()) ch.get = inv(c->getItemName);
            noteItem(c->useItemName);
            noteItem(c->getItemName);
            m_.clearKeys_.push_back(ch.own);
            usedAt(c->useItemName, ch.own);
            m_.characters_.push_back(ch);
        }
        // Stored with the stand's index, not a name id. reach treats such an object as present
        // whenever its parent is, whatever its active flag.
        if (auto* s = o.getComponent<Stand>())
            if (s->spriteRenderer) setRule(of(&s->spriteRenderer->gameObject()), GameModel::Rule::Light, i);
        // The items in outItem_Auto are taken from the inventory when the lock is solved, so each
        // needs a place there.
        if (auto* g = o.getComponent<ButtonGimmick>()) {
            for (auto& it : g->outItem_Auto) {
                inv(it);
                noteItem(it);
            }
            lockAt(i, *g);
        }
        if (auto* g = o.getComponent<ButtonSelectGimmick>()) lockAt(i, *g);
        // Filling this set records the view's key. The entry with an empty string registers the
        // key alone, and one entry for each spot links the item spent there to that key.
        if (auto* g = o.getComponent<ItemUseGimmick>(); g && g->clearType == ItemUseGimmick::ClearType::Back_NoChange) {
            viewKeyed_.emplace_back(i, std::string());
            for (auto& spot : g->items)
                if (spot)
                    viewKeyed_.emplace_back(i, spot->itemShare ? spot->itemShareName
                                                               : Item::withoutPrefix(spot->gameObject().name()).value_or(std::string()));
        }
        // Copies the conditions under which the View component shows its picture; GameModel::shown
        // evaluates them.
        if (auto* v = o.getComponent<View>())
            m_.viewRule_[static_cast<std::size_t>(i)] =
                GameModel::ViewRule{static_cast<int>(v->type), m_.intern(v->searchSaveName), m_.intern(v->sub_SearchSaveName)};
    }

    void noteItem(const std::string& n) {
        if (!n.empty()) m_.itemNames_.push_back(m_.intern(n));
    }
    void usedAt(const std::string& itemName, int key) {
        if (!itemName.empty() && key >= 0) m_.usedAt_.emplace_back(m_.intern(itemName), key);
    }

    // Each channel is clamped to 0..1 and rounded: (1, 0.5, 0) gives 255, 128 and 0, so "#ff8000".
    // Eight characters hold the sign, six digits and the terminating zero.
    static std::string hex(const engine::Color& c) {
        auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        char out[8];
        std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
        return out;
    }

    // A lock's key is its view's, known once every view is; set in build().
    void lockAt(int i, const ButtonGimmick& g) {
        GameModel::Lock l;
        l.object = i;
        l.type = static_cast<int>(g.type);
        l.select = g.select;
        l.answer = g.answer;
        // A rotation dial needs both a target and a transform, so the shorter list decides: 4
        // targets with 3 transforms count as 3.
        l.targets = static_cast<int>(g.type == ButtonGimmick::Type::Rotation ? std::min(g.targets.size(), g.transforms.size())
                                                                             : g.targets.size());
        using T = ButtonGimmick::Type;
        // faceNames gets one entry for each face, and its size becomes the face count. A missing
        // sprite adds an empty name and is not skipped, so later faces keep their numbers.
        switch (g.type) {
            case T::Sprite:
            case T::Alphabet:
                for (auto& sp : g.sprites) l.faceNames.push_back(sp ? sp->name() : std::string());
                break;
            case T::Number:
                for (int d = 0; d < 10; ++d) l.faceNames.push_back(std::to_string(d));
                break;
            case T::Color:
                for (auto& c : g.colors) l.faceNames.push_back(hex(c));
                break;
            case T::Rotation:
            case T::Move:
            case T::MoveAndScale: l.faceNames.assign(g.positions.size(), std::string()); break;
        }
        l.faces = static_cast<int>(l.faceNames.size());
        m_.locks_.push_back(std::move(l));
        lockComponents_.push_back(&g);
    }
    // The lock whose answer is a sequence of presses: `slots` counts its points, and the faces are
    // the buttons' colours or, for other types, unnamed positions.
    void lockAt(int i, const ButtonSelectGimmick& g) {
        GameModel::Lock l;
        l.object = i;
        l.sequence = true;
        l.type = static_cast<int>(g.type);
        l.select = g.select;
        l.answer = g.answer;
        l.slots = static_cast<int>(g.points.size());
        if (g.type == ButtonSelectGimmick::Type::MultiColor)
            for (auto& k : g.buttonControllers) l.faceNames.push_back(k ? hex(k->DefaultColor()) : std::string());
        else
            l.faceNames.assign(g.positions.size(), std::string());
        l.faces = static_cast<int>(l.faceNames.size());
        m_.locks_.push_back(std::move(l));
        lockComponents_.push_back(&g);
    }

    engine::Scene& scene_;
    GameModel& m_;
    // Object to its index in objects_, the reverse of that list.
    std::map<const GameObject*, int> index_;
    std::vector<const Component*> lockComponents_;  // parallel to m_.locks_

public:
    std::vector<std::pair<int, std::string>> viewKeyed_;  // (object in a view, item spent there, or empty) recording the view's key
};

// Runs the builder and then resolves what needs the full set of views: lock keys, gimmicks that
// record a view's key, and the items spent there. Returns nullopt with `error` when the builder
// finds no game manager or no rooms.
std::optional<GameModel> GameModel::build(engine::Scene& scene, std::string& error) {
    GameModel m;
    ModelBuilder b(scene, m);
    if (!b.run(error)) return std::nullopt;
    // A lock outside any view gets the key -1, which lands in clearKeys_ as well; clearKey rejects
    // negative ids before it searches.
    for (Lock& l : m.locks_) {
        l.key = m.viewKeyOf(l.object);
        l.enterable = answerEnterable(l);
        m.clearKeys_.push_back(l.key);
    }
    for (const auto& [object, spent] : b.viewKeyed_) {
        const int key = m.viewKeyOf(object);
        if (key < 0) continue;
        m.clearKeys_.push_back(key);
        if (!spent.empty()) m.usedAt_.emplace_back(m.name(spent), key);
    }
    // Every item spent somewhere counts as an item. Duplicates do no harm, as isItem only looks
    // for a match.
    for (const auto& [itemName, key] : std::vector(m.usedAt_))
        if (itemName >= 0) m.itemNames_.push_back(itemName);
    m.placeViews();
    m.checkChains();
    // Sizes the bit sets for every name known by now. Interning more names afterwards would break
    // them: with words_ at 2, id 128 of the first list would fall on the first bit of the second.
    m.words_ = (m.names_.size() + 63) / 64;
    return m;
}

// Gives a name its id, adding it when it is new. Ids count up from 0 and stay fixed, and
// invOfName_ grows in step so that any id can index it.
int GameModel::intern(const std::string& n) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == n) return static_cast<int>(i);
    names_.push_back(n);
    invOfName_.push_back(-1);
    return static_cast<int>(names_.size() - 1);
}

// Looks up without adding, and gives -1 for an unknown name. has, set, count, addItem and
// removeItem accept -1 and then do nothing or report nothing.
int GameModel::name(const std::string& n) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == n) return static_cast<int>(i);
    return -1;
}

// When several objects share a path, the first in scene order is returned.
int GameModel::objectIndex(const std::string& path) const {
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (paths_[i] == path) return static_cast<int>(i);
    return -1;
}

// The id of the name of the nearest view at or above the object, or -1 outside any view. `object`
// itself must be a valid index.
int GameModel::viewKeyOf(int object) const {
    const int v = nearestView_[static_cast<std::size_t>(object)];
    return v < 0 ? -1 : name(objects_[static_cast<std::size_t>(v)]->name());
}

// Sets a lock's marks as pairs of object and "once" key, replacing earlier ones. The lock's
// position in clueLocks_ is its bit in State::seen, so that list only grows: the third lock
// registered uses bit 2, and setting it again keeps that bit.
void GameModel::setClues(int lockKey, std::vector<std::pair<int, int>> clues) {
    if (lockKey < 0) return;
    clues_.resize(names_.size());
    // Remembers the views that hold a clue, so that see can skip its second pass for other views.
    for (const auto& [object, once] : clues)
        if (object >= 0 && nearestView_[static_cast<std::size_t>(object)] >= 0) viewsWithClues_.insert(nearestView_[static_cast<std::size_t>(object)]);
    clues_[static_cast<std::size_t>(lockKey)] = std::move(clues);
    if (std::find(clueLocks_.begin(), clueLocks_.end(), lockKey) == clueLocks_.end()) clueLocks_.push_back(lockKey);
}

// False for a lock without a registered clue, and for a state whose `seen` is too short to hold
// that bit.
bool GameModel::clueSeen(const State& s, int lockKey) const {
    const auto j = static_cast<std::size_t>(std::find(clueLocks_.begin(), clueLocks_.end(), lockKey) - clueLocks_.begin());
    return j < clueLocks_.size() && j / 64 < s.seen.size() && (s.seen[j / 64] >> (j % 64) & 1u);
}

// Marks every clue visible in this state. Bits are only added, so an answer seen once stays known
// after its object disappears. `held` is the view the player is still in after a move, or -1.
void GameModel::see(State& s, int held) const {
    if (clueLocks_.empty()) return;
    s.seen.resize((clueLocks_.size() + 63) / 64, 0);
    const std::vector<bool> r = reachable(s);
    for (std::size_t j = 0; j < clueLocks_.size(); ++j)
        if (clueShown(s, r, clueLocks_[j])) s.seen[j / 64] |= std::uint64_t{1} << (j % 64);
    if (held < 0 || !viewsWithClues_.count(held)) return;
    std::vector<bool> inView;
    std::vector<int> via;
    // Second pass with the held view open, even if no trigger would open it any more: solving a
    // view can close the way back in while the player still looks at it.
    reach(s, inView, via, held);
    // Keeps only what belongs directly to the held view; objects reached through it, or in a view
    // nested inside it, earn nothing from this pass.
    for (std::size_t i = 0; i < inView.size(); ++i)
        if (nearestView_[i] != held) inView[i] = false;
    for (std::size_t j = 0; j < clueLocks_.size(); ++j)
        if (clueShown(s, inView, clueLocks_[j])) s.seen[j / 64] |= std::uint64_t{1} << (j % 64);
}

// One visible mark is enough. A mark with a "once" key counts only when that key is in the clear
// list; a negative `once` means no such condition.
bool GameModel::clueShown(const State& s, const std::vector<bool>& r, int lockKey) const {
    if (lockKey < 0 || static_cast<std::size_t>(lockKey) >= clues_.size()) return false;
    for (const auto& [object, once] : clues_[static_cast<std::size_t>(lockKey)])
        if (shown(s, r, object) && (once < 0 || has(s, kClear, once))) return true;
    return false;
}

// An empty save. Clues visible at the very start are recorded at once, but only those given to
// setClues before this call.
State GameModel::initial() const {
    State s;
    s.bits.assign(words_ * kLists, 0);
    s.inventory.assign(inventoryNames_.size(), 0);
    see(s);
    return s;
}

// The lists lie one after another in `bits`. With words_ at 2, name 70 of list 1 is in word 1 * 2
// + 70 / 64 = 3, at bit 70 % 64 = 6. An id of -1 is in no list.
bool GameModel::has(const State& s, List l, int n) const {
    if (n < 0) return false;
    const std::size_t bit = static_cast<std::size_t>(n);
    return (s.bits[static_cast<std::size_t>(l) * words_ + bit / 64] >> (bit % 64)) & 1u;
}

void GameModel::set(State& s, List l, int n) const {
    if (n < 0) return;
    const std::size_t bit = static_cast<std::size_t>(n);
    s.bits[static_cast<std::size_t>(l) * words_ + bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// Zero for an unknown name and for a name that has no inventory place.
int GameModel::count(const State& s, int n) const {
    if (n < 0) return 0;
    const int i = invOfName_[static_cast<std::size_t>(n)];
    return i < 0 ? 0 : s.inventory[static_cast<std::size_t>(i)];
}

// Stops at 255; a name without an inventory place is ignored.
void GameModel::addItem(State& s, int n) const {
    const int i = n < 0 ? -1 : invOfName_[static_cast<std::size_t>(n)];
    if (i >= 0 && s.inventory[static_cast<std::size_t>(i)] < 255) ++s.inventory[static_cast<std::size_t>(i)];
}

// Never goes below zero, so using up something that is not held changes nothing.
void GameModel::removeItem(State& s, int n) const {
    const int i = n < 0 ? -1 : invOfName_[static_cast<std::size_t>(n)];
    if (i >= 0 && s.inventory[static_cast<std::size_t>(i)] > 0) --s.inventory[static_cast<std::size_t>(i)];
}

// Counts every copy, so two of the same item fill two slots when successors compares this with
// slots_.
int GameModel::total(const State& s) const {
    int t = 0;
    for (auto c : s.inventory) t += c;
    return t;
}

void GameModel::clearSavePlus(State& s, int item) const {
    if (std::find(clearSavePlus_.begin(), clearSavePlus_.end(), item) != clearSavePlus_.end()) set(s, kClear, item);
}

// The save store's rules (progress/save_manager.cpp), on sets.
void GameModel::saveItemGet(State& s, int item, int invName) const {
    // An item is got once for each pickup name. Without this test a repeated get would raise the
    // inventory count again.
    if (has(s, kItemGet, item)) return;
    set(s, kItemGet, item);
    addItem(s, invName);
    clearSavePlus(s, item);
}

void GameModel::saveItemUse(State& s, int use, int invName, int get, int clear) const {
    // A name already used ends the call before anything is given, removed or cleared.
    if (has(s, kItemUse, use)) return;
    set(s, kItemUse, use);
    if (get >= 0) {
        set(s, kItemGet, get);
        addItem(s, get);
    }
    // A shared item leaves the inventory under its shared name; with -1 for invName, the used name
    // itself is removed.
    removeItem(s, invName >= 0 ? invName : use);
    if (clear >= 0) set(s, kClear, clear);
}

void GameModel::saveAfter(State& s, int key) const {
    // A key that is already clear returns here without touching the after list, so callers must
    // not set the clear key first.
    if (has(s, kClear, key)) return;
    set(s, kClear, key);
    set(s, kAfter, key);
}

void GameModel::saveMatching(State& s, int a, int b, int made) const {
    set(s, kItemUse, a);
    // Nothing here checks what is held; successors makes sure of both items first. Combining an
    // item with itself removes two, as both calls reduce the same count.
    removeItem(s, a);
    set(s, kItemUse, b);
    removeItem(s, b);
    set(s, kItemGet, made);
    addItem(s, made);
    clearSavePlus(s, made);
}

void GameModel::afterBackClear(State& s, int view) const {
    // Once a view is cleared, its trigger may lead straight into the view behind it. When that one
    // holds the game's completion, the game counts as cleared at once.
    for (const Trigger& t : triggers_)
        if (t.view == view && t.enter >= 0 && t.enters && endingView_[static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(t.enter)])]) {
            set(s, kClear, gameClear_);
            return;
        }
}

// Reachability: the rooms always; below them what the scene has active, except where
// a component decides by progress. A view is open when a reachable trigger opens it:
// before its key is cleared, or always for a trigger with no open picture; once
// cleared, a trigger with a view behind it enters that one. Views open others, so
// the pass is repeated until nothing more opens.
void GameModel::reach(const State& s, std::vector<bool>& r, std::vector<int>& via, int held) const {
    const std::size_t n = paths_.size();
    std::vector<bool> opened(viewObjects_.size(), false);
    // Opens the held view from the start. Its parents must still be present for it to count, and
    // via stays -1 for it unless a trigger opens it too.
    if (held >= 0 && viewOf_[static_cast<std::size_t>(held)] >= 0) opened[static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(held)])] = true;
    via.assign(viewObjects_.size(), -1);
    // Ends because views are only ever added to `opened`: each further pass needs at least one new
    // view.
    for (bool changed = true; changed;) {
        changed = false;
        r.assign(n, false);
        // Parents come before children, so r[p] is already decided for this pass when its child
        // asks.
        for (std::size_t i = 0; i < n; ++i) {
            const int p = parent_[i];
            const bool up = p >= 0 && r[static_cast<std::size_t>(p)];
            const int arg = ruleArg_[i];
            bool on = false;
            switch (rule_[i]) {
                case Rule::Room: on = true; break;
                case Rule::View: on = up && opened[static_cast<std::size_t>(viewOf_[i])]; break;
                case Rule::Scene: on = up && activeSelf_[i]; break;
                case Rule::OpenPicture: on = up && has(s, kClear, arg); break;
                case Rule::Uncovered: on = up && has(s, kClear, arg); break;
                // Both sides of a change read the after list and not the clear list, so exactly
                // one of the two applies for a given key.
                case Rule::Before: on = up && !has(s, kAfter, arg); break;
                case Rule::After: on = up && has(s, kAfter, arg); break;
                case Rule::Light: on = up; break;
            }
            // A pickup already taken is gone, and what lies below it goes with it, since children
            // need their parent present.
            if (on && pickupName_[i] >= 0 && has(s, kItemGet, pickupName_[i])) on = false;
            r[i] = on;
        }
        for (const Trigger& t : triggers_) {
            if (!t.tappable || !r[static_cast<std::size_t>(t.object)] || t.view < 0) continue;
            // With an open picture, an uncleared key opens the trigger's own view, and a cleared
            // one opens only the view behind it, if there is one. Without an open picture, the
            // trigger's own view stays available after clearing.
            const bool solved = has(s, kClear, t.viewKey);
            int opens = -1;
            if (t.open < 0 || !solved)
                opens = t.opens ? t.view : -1;
            else if (t.enter >= 0 && t.enters)
                opens = t.enter;
            if (opens < 0) continue;
            const auto v = static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(opens)]);
            // Only the first trigger that opens a view is kept. It was reached through views
            // opened in earlier passes, so route can follow `via` back towards the room.
            if (!opened[v]) {
                opened[v] = true;
                via[v] = t.object;
                changed = true;
            }
        }
    }
}

std::vector<bool> GameModel::reachable(const State& s) const {
    std::vector<bool> r;
    std::vector<int> via;
    reach(s, r, via);
    return r;
}

// Stricter than reach: the object must be present and its View component, if it has one, must also
// show its picture in this state.
bool GameModel::shown(const State& s, const std::vector<bool>& r, int object) const {
    if (object < 0 || !r[static_cast<std::size_t>(object)]) return false;
    const auto& v = viewRule_[static_cast<std::size_t>(object)];
    if (!v) return true;
    switch (static_cast<View::Type>(v->type)) {
        case View::Type::OutItem: return has(s, kItemUse, v->search);
        // Visible between two events: from when the `sub` key is cleared until the item is got.
        case View::Type::GetItem: return !has(s, kItemGet, v->search) && has(s, kClear, v->sub);
        case View::Type::GameClear: return has(s, kClear, v->search);
    }
    return true;
}

// Lists each move possible in `s` with the state it leads to. `s` is not changed; every move works
// on a copy.
void GameModel::successors(const State& s, std::vector<std::pair<Move, State>>& out, std::vector<bool>* reachOut) const {
    out.clear();
    std::vector<bool> r;
    std::vector<int> via;
    reach(s, r, via);
    // Filled before the test for a finished game, so a caller gets what is reachable there too,
    // although no moves follow.
    if (reachOut) *reachOut = r;
    if (finished(s)) return;
    auto at = [&](int o) { return o >= 0 && r[static_cast<std::size_t>(o)]; };
    // Checked for pickups only. With 5 slots and 5 items held, nothing can be taken until one is
    // used or combined.
    const bool room = total(s) < slots_;
    std::set<std::pair<int, int>> done;  // (kind, object) already offered
    auto offer = [&](Move m, State next) {
        if (!done.insert({static_cast<int>(m.kind) * 100000 + m.b, m.object}).second) return;
        // A tap that leaves progress as it was is no move.
        if (next.sameProgress(s)) return;
        // The player stays in the view where the tap was made, so clues the move reveals there are
        // noted. A view that was not reachable before the move is not passed on.
        const int view = m.object >= 0 ? nearestView_[static_cast<std::size_t>(m.object)] : -1;
        see(next, at(view) ? view : -1);
        out.emplace_back(m, std::move(next));
    };
    auto take = [&](int o) {
        if (!at(o) || !room) return;
        const int item = pickupName_[static_cast<std::size_t>(o)];
        if (item < 0) return;
        // The pickup is recorded as got under its own name, while the inventory counts the shared
        // name if there is one.
        auto* get = objects_[static_cast<std::size_t>(o)]->getComponent<ItemGet>();
        State next = s;
        saveItemGet(next, item, get && get->itemShare ? name(get->itemShareName) : item);
        offer({MoveKind::Take, o, item, -1}, std::move(next));
    };
    // Puts one item on its spot. `whole` is the set the spot belongs to, or null for a spot on its
    // own, which records no view key.
    auto place = [&](Item* spot, ItemUseGimmick* whole) {
        if (!spot) return;
        const int so = [&] {
            for (std::size_t i = 0; i < objects_.size(); ++i)
                if (objects_[i] == &spot->gameObject()) return static_cast<int>(i);
            return -1;
        }();
        const int use = name(Item::withoutPrefix(spot->gameObject().name()).value_or(std::string()));
        const int invName = spot->itemShare ? name(spot->itemShareName) : use;
        // Nothing to do when the name is unknown, the spot is already filled or the inventory
        // holds none of the item.
        if (use < 0 || has(s, kItemUse, use) || count(s, invName) == 0) return;
        State next = s;
        saveItemUse(next, use, spot->itemShare ? invName : -1, -1, -1);
        if (whole) {
            // Tested on `next`, so the item just placed counts: with two of three spots filled
            // before, placing the third completes the set and records the view's key. Empty
            // entries in the list are passed over.
            bool all = true;
            for (auto& other : whole->items)
                if (other) {
                    const int n = name(Item::withoutPrefix(other->gameObject().name()).value_or(std::string()));
                    all = all && has(next, kItemUse, n);
                }
            const int view = nearestView_[static_cast<std::size_t>(so < 0 ? 0 : so)];
            if (all && whole->clearType == ItemUseGimmick::ClearType::Back_NoChange && view >= 0) {
                set(next, kClear, name(objects_[static_cast<std::size_t>(view)]->name()));
                afterBackClear(next, view);
            }
        }
        offer({MoveKind::Place, so, invName, use}, std::move(next));
    };

    for (const Binding& b : bindings_) {
        // Only the tapped object is tested here. The branches that need the component's own object
        // reachable test that themselves.
        if (!at(b.from)) continue;
        Component* c = b.target;
        const int self = b.self;
        // What each tap is comes from the tap table (tap_rules.h); the casts only reach the fields.
        if (b.role == TapRole::Open) {
            // Tapping an opened picture takes the item it shows, so both the picture and the item
            // must be present.
            for (const Trigger& t : triggers_)
                if (t.object == self && t.open >= 0 && at(t.open) && t.item >= 0) take(t.item);
        } else if (b.role == TapRole::Take && dynamic_cast<ItemGet*>(c)) {
            take(self);
        } else if (auto* spot = dynamic_cast<ItemOut*>(c); spot && b.role == TapRole::Place) {
            place(spot, nullptr);
        } else if (auto* g = dynamic_cast<ItemUseGimmick*>(c); g && b.role == TapRole::PlaceInSet) {
            // The call's argument picks the spot; a number outside the list is ignored.
            if (b.arg >= 0 && b.arg < static_cast<int>(g->items.size())) place(g->items[static_cast<std::size_t>(b.arg)].get(), g);
        } else if (auto* a = dynamic_cast<AnimationGimmick*>(c); a && b.role == TapRole::UseOn) {
            const int key = name(gimmick::parentKey(*a));
            const int use = name(a->useItemName);
            // Each gimmick works once, and only with its item in the inventory.
            if (has(s, kClear, key) || count(s, use) == 0) continue;
            State next = s;
            saveItemUse(next, use, -1, -1, key);
            auto* g1 = dynamic_cast<AnimationGimmick_Game1*>(a);
            const int view = nearestView_[static_cast<std::size_t>(self)];
            // Here the use also clears the surrounding view, which may in turn lead to the ending.
            if (g1 && AnimationGimmick_Game1::variantOf(g1->animationName) == AnimationGimmick_Game1::Variant::PinkMiniChest &&
                view >= 0) {
                set(next, kClear, name(objects_[static_cast<std::size_t>(view)]->name()));
                afterBackClear(next, view);
            }
            offer({MoveKind::UseOn, self, use, -1}, std::move(next));
        } else if (auto* ac = dynamic_cast<AfterChange_Clear*>(c); ac && b.role == TapRole::UseToChange) {
            const int key = name(gimmick::parentKey(*ac));
            const int use = name(ac->useItemName);
            if (has(s, kClear, key) || count(s, use) == 0) continue;
            State next = s;
            // The key is not passed as the clear key here. saveAfter returns early on a key that
            // is already clear, so the after list would never get it and the picture would not
            // change.
            saveItemUse(next, use, -1, ac->getItemName.empty() ? -1 : name(ac->getItemName), -1);
            saveAfter(next, key);
            offer({MoveKind::UseOn, self, use, -1}, std::move(next));
        } else if (b.role == TapRole::Give && dynamic_cast<Character_ItemRequest*>(c)) {
            for (const Character& ch : characters_) {
                if (ch.object != self) continue;
                // A character accepts its item once, and only after the one it waits for, if any,
                // has been served.
                const bool active = !has(s, kClear, ch.own) && (ch.zentei < 0 || has(s, kClear, ch.zentei));
                if (!active || count(s, ch.use) == 0) continue;
                State next = s;
                saveItemUse(next, ch.use, -1, ch.get, ch.own);
                offer({MoveKind::Give, self, ch.use, -1}, std::move(next));
            }
        } else if (b.role == TapRole::Press && (dynamic_cast<ButtonGimmick*>(c) || dynamic_cast<ButtonSelectGimmick*>(c))) {
            const int view = nearestView_[static_cast<std::size_t>(self)];
            // The pressed object may lie elsewhere, so the lock itself must be within reach too.
            if (view < 0 || !at(self)) continue;
            const int key = name(objects_[static_cast<std::size_t>(view)]->name());
            if (has(s, kClear, key)) continue;
            // An answer the scene does not let the player enter opens nothing.
            if (std::any_of(locks_.begin(), locks_.end(), [&](const Lock& l) { return l.object == self && !l.enterable; })) continue;
            // A lock with marks can be solved only after one of them was seen or while one is
            // visible now. A lock without marks, or with an empty list, can be solved straight
            // away.
            const bool marked = static_cast<std::size_t>(key) < clues_.size() && !clues_[static_cast<std::size_t>(key)].empty();
            if (marked && !clueSeen(s, key) && !clueShown(s, r, key)) continue;
            State next = s;
            set(next, kClear, key);
            // Items the lock uses up by itself leave the inventory, but only those actually held.
            if (auto* dial = dynamic_cast<ButtonGimmick*>(c))
                for (auto& item : dial->outItem_Auto) {
                    const int n = name(item);
                    if (count(next, n) > 0) saveItemUse(next, n, -1, -1, -1);
                }
            afterBackClear(next, view);
            offer({MoveKind::Solve, self, key, -1}, std::move(next));
        }
    }
    // The ending: a view holding the game's completion, once open.
    for (int v : endingViews_)
        if (at(v)) {
            State next = s;
            set(next, kClear, gameClear_);
            offer({MoveKind::Enter, v, -1, -1}, std::move(next));
        }
    // Combinations happen in the inventory, wherever the player is.
    for (const Combination& c : combinations_) {
        // An item combined with itself needs two copies: with one held, the move is left out.
        // Otherwise one of each is enough.
        if (c.a == c.b ? count(s, c.a) < 2 : (count(s, c.a) == 0 || count(s, c.b) == 0)) continue;
        State next = s;
        saveMatching(next, c.a, c.b, c.made);
        offer({MoveKind::Combine, -1, c.a, c.b}, std::move(next));
    }
}

// The way to an object as "room > trigger > trigger". It follows `via` from the object's view to
// the trigger that opened it, then to that trigger's view, and turns the steps round at the end.
// `via` must come from reach on the same state.
std::string GameModel::route(const std::vector<int>& via, int object) const {
    std::vector<std::string> steps;
    int o = object;
    // The limit of 32 steps guarantees an end even if the triggers led round in a circle.
    for (int guard = 0; o >= 0 && guard < 32; ++guard) {
        const int v = nearestView_[static_cast<std::size_t>(o)];
        if (v < 0) break;
        const int t = via[static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(v)])];
        if (t < 0) break;
        steps.push_back(objects_[static_cast<std::size_t>(t)]->name());
        o = t;
    }
    std::string room = "?";
    // Climbs from the outermost object found to the room that contains it; "?" remains when no
    // room lies above.
    for (int p = o; p >= 0; p = parent_[static_cast<std::size_t>(p)])
        if (rule_[static_cast<std::size_t>(p)] == Rule::Room) {
            room = objects_[static_cast<std::size_t>(p)]->name();
            break;
        }
    std::string out = room;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += " > " + *it;
    return out;
}

// `from` must be the state before the move: afterwards the object may be gone, or its view no
// longer openable, and the route would be lost.
std::string GameModel::describe(const State& from, const Move& m) const {
    std::vector<bool> r;
    std::vector<int> via;
    reach(from, r, via);
    const std::string where = m.object >= 0 ? route(via, m.object) + ": " : std::string();
    const std::string what = m.object >= 0 ? objects_[static_cast<std::size_t>(m.object)]->name() : std::string();
    switch (m.kind) {
        case MoveKind::Take: return where + "take " + nameOf(m.a);
        case MoveKind::Place: return where + "place " + nameOf(m.a) + " at " + what;
        case MoveKind::UseOn: return where + "use " + nameOf(m.a) + " on " + what;
        case MoveKind::Give: return where + "give " + nameOf(m.a) + " to " + what;
        case MoveKind::Solve: return where + "solve " + nameOf(m.a);
        case MoveKind::Combine: return "combine " + nameOf(m.a) + " + " + nameOf(m.b);
        case MoveKind::Enter: return where + "enter " + what;
    }
    return where;
}

// Writes the state as the game's save data. Names come out in id order, not in the order they were
// earned, and an item held twice appears twice. Clues seen have no place in it.
SaveManager::Player GameModel::progress(const State& s) const {
    SaveManager::Player p;
    std::vector<std::string>* lists[] = {&p.clear, &p.after, &p.itemGet, &p.itemUse};
    for (std::size_t l = 0; l < kLists; ++l)
        for (std::size_t n = 0; n < names_.size(); ++n)
            if (has(s, static_cast<List>(l), static_cast<int>(n))) lists[l]->push_back(names_[n]);
    for (std::size_t i = 0; i < inventoryNames_.size(); ++i)
        for (int k = 0; k < s.inventory[i]; ++k) p.inventory.push_back(nameOf(inventoryNames_[i]));
    return p;
}

// The reverse of progress. Names the model does not know are dropped, because name gives -1 and
// set and addItem ignore it.
State GameModel::fromProgress(const SaveManager::Player& p) const {
    State s = initial();
    const std::vector<std::string>* lists[] = {&p.clear, &p.after, &p.itemGet, &p.itemUse};
    for (std::size_t l = 0; l < kLists; ++l)
        for (const auto& n : *lists[l]) set(s, static_cast<List>(l), name(n));
    for (const auto& n : p.inventory) addItem(s, name(n));
    // initial has already noted what a new game shows, which may not be visible in this save. Only
    // clues visible at the restored point count; those seen earlier cannot be recovered.
    s.seen.clear();
    see(s);
    return s;
}

// Finds the trigger by its object's name; the first match wins, and -1 means there is none.
int GameModel::viewKeyOfTrigger(int n) const {
    for (const Trigger& t : triggers_)
        if (n >= 0 && objects_[static_cast<std::size_t>(t.object)]->name() == nameOf(n)) return t.viewKey;
    return -1;
}

// Compares counts, so going from 2 to 1 lists the item once, and an item both removed and given
// back by one move is not listed.
std::vector<int> GameModel::spent(const State& before, const State& after) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < inventoryNames_.size(); ++i)
        if (after.inventory[i] < before.inventory[i]) out.push_back(inventoryNames_[i]);
    return out;
}

}  // namespace solve

namespace solve {

bool GameModel::clearKey(int n) const { return n >= 0 && std::find(clearKeys_.begin(), clearKeys_.end(), n) != clearKeys_.end(); }

// Either noted as an item while building or given an inventory place; both tests are safe only
// because `n` is checked for being negative first.
bool GameModel::isItem(int n) const {
    return n >= 0 && (std::find(itemNames_.begin(), itemNames_.end(), n) != itemNames_.end() ||
                      invOfName_[static_cast<std::size_t>(n)] >= 0);
}

// Names need not be unique in a scene, so all matches are returned, in scene order.
std::vector<int> GameModel::objectsNamed(const std::string& n) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->name() == n) out.push_back(static_cast<int>(i));
    return out;
}

// usedAt_ may hold the same pair several times; each key is returned once, in the order first
// recorded.
std::vector<int> GameModel::keysUsing(int item) const {
    std::vector<int> out;
    for (const auto& [it, key] : usedAt_)
        if (it == item && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    return out;
}

}  // namespace solve
