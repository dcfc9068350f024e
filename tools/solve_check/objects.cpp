// What the game really turns on, held against what the model would otherwise assume:
// the room a close-up view is filed under (only the room in view is active, so a view
// filed under another one opens hidden, its dials and spots dead), the depth of the
// view stack (the game manager refuses a view past its last entry), the two links of
// a character chain (`next` wakes a character in the sitting, `zentei` decides at a
// rebuild), and the tap table (tap_rules.h) for every bound tap.
#include <algorithm>
#include <climits>
#include <tuple>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/registry.h"
#include "tools/solve_check/game_model.h"

namespace solve {

int GameModel::roomOf(int object) const {
    for (int p = object; p >= 0; p = parent_[static_cast<std::size_t>(p)])
        if (rule_[static_cast<std::size_t>(p)] == Rule::Room) return p;
    return -1;
}

int GameModel::viewDepth(int view) const {
    const int v = view < 0 ? -1 : viewOf_[static_cast<std::size_t>(view)];
    return v < 0 || static_cast<std::size_t>(v) >= viewDepth_.size() ? 0 : viewDepth_[static_cast<std::size_t>(v)];
}

void GameModel::classifyTaps(const engine::TypeRegistry& types) {
    std::vector<std::string> told;
    for (Binding& b : bindings_) {
        const std::string type(types.nameOf(*b.target));
        if (const TapRule* rule = tapRule(type, b.method)) {
            b.role = rule->role;
            continue;
        }
        const std::string what = "a tap on " + paths_[static_cast<std::size_t>(b.from)] + " calls " + type + "." + b.method +
                                 ", which the check does not model: its moves are left out, so the result cannot be trusted "
                                 "(the tap table of tools/solve_check/tap_rules.cpp needs the type)";
        if (std::find(told.begin(), told.end(), what) == told.end()) {
            told.push_back(what);
            objectFaults_.emplace_back("model", what);
        }
    }
    std::erase_if(bindings_, [&](const Binding& b) { return b.role == TapRole::None; });
}

void GameModel::placeViews() {
    auto name = [&](int o) { return objects_[static_cast<std::size_t>(o)]->name(); };
    // A view opened from another room than the one it is filed under.
    for (Trigger& t : triggers_) {
        const int room = roomOf(t.object);
        if (room < 0) continue;
        auto filed = [&](int view, const char* how) {
            const int in = view < 0 ? -1 : roomOf(view);
            if (in < 0 || in == room) return true;
            objectFaults_.emplace_back("view", "view " + paths_[static_cast<std::size_t>(view)] + ", " + how + " " +
                                                   paths_[static_cast<std::size_t>(t.object)] + " in room " + name(room) +
                                                   ", is filed under room " + name(in) +
                                                   ": only the room in view is active, so it opens hidden and nothing in it "
                                                   "can be tapped");
            return false;
        };
        t.opens = filed(t.view, "opened by");
        t.enters = filed(t.enter, "entered through");
    }
    // The least depth each view opens at: a trigger in a room opens at 1, one in a view
    // at that view's depth + 1; an entered view is pushed where its trigger stands.
    constexpr int kNever = INT_MAX;
    viewDepth_.assign(viewObjects_.size(), kNever);
    auto standing = [&](const Trigger& t) {
        const int v = nearestView_[static_cast<std::size_t>(t.object)];
        return v < 0 ? 0 : viewDepth_[static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(v)])];
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const Trigger& t : triggers_) {
            const int at = standing(t);
            if (at == kNever || at + 1 > stack_) continue;
            for (int view : {t.opens ? t.view : -1, t.enters ? t.enter : -1}) {
                if (view < 0) continue;
                int& d = viewDepth_[static_cast<std::size_t>(viewOf_[static_cast<std::size_t>(view)])];
                if (at + 1 < d) {
                    d = at + 1;
                    changed = true;
                }
            }
        }
    }
    for (Trigger& t : triggers_) {
        const int at = standing(t);
        if (at == kNever || at + 1 <= stack_) continue;
        for (auto [view, flag, how] : {std::tuple{t.view, &t.opens, "opened by"}, std::tuple{t.enter, &t.enters, "entered through"}}) {
            if (view < 0 || !*flag) continue;
            *flag = false;
            objectFaults_.emplace_back(
                "view", "view " + paths_[static_cast<std::size_t>(view)] + ", " + how + " " + paths_[static_cast<std::size_t>(t.object)] +
                            ", would open at depth " + std::to_string(at + 1) + ", but the game manager's view stack (rooms_Tree) holds " +
                            std::to_string(stack_) + ": the game refuses to open it");
        }
    }
    for (int& d : viewDepth_)
        if (d == kNever) d = 0;
}

void GameModel::checkChains() {
    auto characterAt = [&](int o) -> const Character* {
        for (const Character& c : characters_)
            if (c.object == o) return &c;
        return nullptr;
    };
    auto name = [&](int o) { return o < 0 ? std::string("nothing") : objects_[static_cast<std::size_t>(o)]->name(); };
    for (const Character& a : characters_) {
        // `next` wakes a character as `a` is served; a rebuilt scene wakes it by its `zentei`.
        if (const Character* b = a.nextObject < 0 ? nullptr : characterAt(a.nextObject); b && b->zenteiObject != a.object) {
            const std::string rebuilt = b->zenteiObject < 0 ? "it starts as the scene sets it, whoever is served"
                                                             : "it appears only once " + name(b->zenteiObject) + " is served";
            objectFaults_.emplace_back("character", "character " + paths_[static_cast<std::size_t>(a.object)] + ": its next is " +
                                                        name(b->object) + ", whose zentei is " + name(b->zenteiObject) +
                                                        ": in one sitting " + name(b->object) + " appears once " +
                                                        name(a.object) + " is served, but after \"Continue\" " + rebuilt);
        }
        if (a.zenteiObject < 0) continue;
        const Character* z = characterAt(a.zenteiObject);
        if (z && z->nextObject != a.object)
            objectFaults_.emplace_back("character", "character " + paths_[static_cast<std::size_t>(a.object)] + ": its zentei is " +
                                                        name(z->object) + ", whose next is " + name(z->nextObject) +
                                                        ": after \"Continue\" it appears once " + name(z->object) +
                                                        " is served, but in one sitting serving " + name(z->object) +
                                                        " does not wake it");
    }
}

}  // namespace solve
