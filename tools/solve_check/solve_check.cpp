/*
 * Loads a scene into a GameModel, numbers the progress states its moves can reach, and answers
 * questions about the game by walking the resulting graph. Loading also compares the item names
 * the scene asks for with those it gives. The explorer builds state, move and per-lock tables
 * once, breadth first, and its later passes read them by state index, adding failures to one
 * shared report. The two check functions then put the faults of the scene itself ahead of the
 * explored ones, and the report is turned into text. When a state limit cuts the run, an
 * unexplored state counts as one that may still turn out well.
 */
#include "tools/solve_check/solve_check.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/scene/scene_loader.h"
#include "game/game_types.h"
#include "tools/solve_check/hint_check.h"
#include "tools/solve_check/lock_check.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/character_item_request.h"

namespace solve {

namespace {

// Folds the three parts of a state into one number by xor and multiply, in a fixed order. The hash
// just picks the bucket: the map still compares whole states, so two states with the same hash
// stay distinct and cost time, not correctness.
struct StateHash {
    std::size_t operator()(const State& s) const {
        std::uint64_t h = 1469598103934665603ull;
        for (auto w : s.bits) h = (h ^ w) * 1099511628211ull;
        for (auto c : s.inventory) h = (h ^ c) * 1099511628211ull;
        for (auto w : s.seen) h = (h ^ w) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// One move out of a state; the state it leaves is the index of the row in edges_ that holds it,
// and `to` is an index into states_.
struct Edge {
    int to;
    Move move;
};

// A move's identity for the chart: the same act wherever and whenever it is made.
std::string actionLabel(const GameModel& m, const Move& mv) {
    // Keeps the part after the last slash: "Room/Desk/Drawer" gives "Drawer". A path without a
    // slash is kept whole, because npos + 1 wraps to 0. A move without an object gets an empty
    // string.
    const std::string what = mv.object >= 0 ? m.pathOf(mv.object).substr(m.pathOf(mv.object).rfind('/') + 1) : "";
    switch (mv.kind) {
        case MoveKind::Take: return "take " + m.nameOf(mv.a);
        case MoveKind::Place: return "place " + m.nameOf(mv.a) + " at " + what;
        case MoveKind::UseOn: return "use " + m.nameOf(mv.a) + " on " + what;
        case MoveKind::Give: return "give " + m.nameOf(mv.a) + " to " + what;
        case MoveKind::Solve: return "solve " + m.nameOf(mv.a);
        case MoveKind::Combine: return "combine " + m.nameOf(mv.a) + " + " + m.nameOf(mv.b);
        case MoveKind::Enter: return "enter " + what;
    }
    return what;
}

// Makes a DOT string literal: a quote or backslash inside the text gets a backslash before it, so
// it cannot end the label early.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The edit distance of two names, for "did you mean".
std::size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the usual distance table is enough: after pass i, row[j] is the cost of turning
    // the first i bytes of a into the first j bytes of b. Bytes are compared, so one changed
    // character of a multi-byte text may count as more than 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the overwriting of row would otherwise
        // lose. For "key" against "keys" the three matching letters cost 0 along the diagonal and
        // the last column adds 1, so the result is 1.
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// " (did you mean \"X\"?)" for the known name nearest `name`, when one is near enough
// to be a slip of the keys; otherwise nothing.
std::string didYouMean(const std::string& name, const std::vector<std::string>& known) {
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& k : known) {
        const std::size_t d = editDistance(name, k);
        // The strict comparison keeps the earlier name on a tie, so the suggestion depends on the
        // order of `known`.
        if (!best || d < bestDistance) best = &k, bestDistance = d;
    }
    // The tolerance grows with the length of the name but is at least 2: a name of 5 bytes allows
    // 2 edits, one of 12 allows 4. An empty `known` leaves best null and gives no suggestion.
    if (!best || bestDistance > std::max<std::size_t>(2, name.size() / 3)) return "";
    return " (did you mean \"" + *best + "\"?)";
}

std::vector<std::string> lockKeyNames(const GameModel& m) {
    std::vector<std::string> out;
    for (const auto& lock : m.locks())
        if (lock.key >= 0) out.push_back(m.nameOf(lock.key));
    return out;
}

// Visits the object before its children, depth first, without asking whether an object is active.
void walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), visit);
}

// Holds the graph and every pass over it. The passes share fields instead of passing results, and
// the tables are appended to and not reset, so one Explorer serves one run. The model and the
// marks are held by reference and must outlive it.
class Explorer {
public:
    Explorer(const GameModel& m, const ClueMarks& marks) : m_(m), marks_(marks) {}

    Report run(std::size_t maxStates) {
        for (auto& f : clueMarkFaults(m_, marks_)) r_.failures.push_back({"clue file", f, {}});
        // The order from here on matters: prepareMarks sizes the tables explore indexes, explore
        // builds the graph every later pass reads, and softlocks leaves canFinish_ for hints. The
        // order of the passes is also the order of the failures in the report.
        prepareMarks();
        explore(maxStates);
        r_.states = states_.size();
        r_.explored = explored_;
        for (auto& e : edges_) r_.moves += e.size();
        if (!m_.hasEnding()) r_.failures.push_back({"ending", "the content has no ending: no view holds the game's completion", {}});
        solution();
        softlocks();
        dead();
        clues();
        hints();
        chart();
        stateGraph();
        return r_;
    }

private:
    // Gives the index of a state, adding it when it is new. Parent and move are recorded at the
    // first meeting and left alone afterwards; as explore expands states in index order, that
    // first way in is also a shortest one, which pathTo and solution rely on.
    int intern(const State& s, int parent, const Move& mv) {
        auto [it, fresh] = ids_.emplace(s, static_cast<int>(states_.size()));
        if (fresh) {
            states_.push_back(s);
            parent_.push_back(parent);
            via_.push_back(mv);
        }
        return it->second;
    }

    void explore(std::size_t maxStates) {
        intern(m_.initial(), -1, {});
        std::vector<std::pair<Move, State>> next;
        std::vector<bool> reach;
        // Words needed for one bit per lock, rounded up: 64 locks take 1 word, 70 take 2, none
        // take 0.
        lockWords_ = (m_.locks().size() + 63) / 64;
        // states_ is also the queue: intern appends new states while the loop runs, so the bound
        // is read afresh on each turn and the loop ends when no state is left to expand.
        for (std::size_t i = 0; i < states_.size(); ++i) {
            // Tested before a state is expanded, so the limit may be overshot by the successors of
            // the last one. With a limit of 5 and a start that leads to 7 new states, 8 states are
            // held, the loop stops at i = 1 and explored_ stays 1.
            if (states_.size() > maxStates) {
                r_.truncated = true;
                break;
            }
            explored_ = i + 1;
            const State s = states_[i];
            // Fills both the moves and `reach`, the per-object flags for this state that the mark,
            // lock and view tests below read; they must come after it.
            m_.successors(s, next, &reach);
            // Once the game is finished the player meets nothing more: a lock left
            // behind at the ending is optional, not unfair.
            shownMarks_.resize(shownMarks_.size() + lockWords_, 0);
            metLocks_.resize(metLocks_.size() + lockWords_, 0);
            // Row i of each bit table. The pointers are taken after both tables have grown, since
            // a resize may move the storage, and neither table grows again in this turn.
            std::uint64_t* shown = &shownMarks_[i * lockWords_];
            std::uint64_t* met = &metLocks_[i * lockWords_];
            // Lock k has its bit in word k / 64 at position k % 64: lock 70 is bit 6 of word 1.
            // One shown mark is enough to set it; a mark with a `once` key counts when that key is
            // also cleared, and a negative `once` asks for nothing more.
            for (std::size_t k = 0; k < m_.locks().size(); ++k) {
                for (const auto& [object, once] : lockMarks_[k])
                    if (m_.shown(s, reach, object) && (once < 0 || m_.has(s, GameModel::kClear, once))) shown[k / 64] |= 1ull << (k % 64);
                const auto& lock = m_.locks()[k];
                if (!m_.finished(s) && reach[static_cast<std::size_t>(lock.object)] && !m_.has(s, GameModel::kClear, lock.key))
                    met[k / 64] |= 1ull << (k % 64);
            }
            for (std::size_t v = 0; v < m_.views().size(); ++v)
                if (reach[static_cast<std::size_t>(m_.views()[v])] && firstView_[v] < 0) firstView_[v] = static_cast<int>(i);
            std::vector<Edge> out;
            for (auto& [mv, to] : next) out.push_back({intern(to, static_cast<int>(i), mv), mv});
            edges_.push_back(std::move(out));
        }
        // After a cut run the states that were found but not expanded get an empty edge row and
        // zero bits, so each table can be indexed by any state. An empty row there means "not
        // followed", which is why the passes ask expanded().
        edges_.resize(states_.size());
        shownMarks_.resize(states_.size() * lockWords_, 0);
        metLocks_.resize(states_.size() * lockWords_, 0);
        reverse_.assign(states_.size(), {});
        for (std::size_t i = 0; i < edges_.size(); ++i)
            for (const Edge& e : edges_[i]) reverse_[static_cast<std::size_t>(e.to)].push_back(static_cast<int>(i));
    }

    std::vector<std::string> pathTo(int state) const {
        std::vector<std::string> out;
        // Goes from the state back to the start, whose parent is -1. Each move is described in the
        // state it was made from, so the parent is passed and not the state it led to. The start
        // itself gives an empty path, which formatReport tells apart through atState.
        for (int s = state; parent_[static_cast<std::size_t>(s)] >= 0; s = parent_[static_cast<std::size_t>(s)])
            out.push_back(m_.describe(states_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(s)])], via_[static_cast<std::size_t>(s)]));
        std::reverse(out.begin(), out.end());
        return out;
    }

    // States from which one of `goal` can be reached, walking back along edges that
    // `keep` allows (from, to).
    std::vector<bool> backward(const std::vector<bool>& goal, const std::function<bool(int, int)>& keep) const {
        // Goal states belong to the result from the outset, even where `keep` would refuse every
        // edge at them. The walk follows reverse_, but `keep` still gets the edge in playing
        // direction: the move goes from u to v.
        std::vector<bool> seen = goal;
        std::deque<int> todo;
        for (std::size_t i = 0; i < goal.size(); ++i)
            if (goal[i]) todo.push_back(static_cast<int>(i));
        while (!todo.empty()) {
            const int v = todo.front();
            todo.pop_front();
            for (int u : reverse_[static_cast<std::size_t>(v)])
                if (!seen[static_cast<std::size_t>(u)] && keep(u, v)) {
                    seen[static_cast<std::size_t>(u)] = true;
                    todo.push_back(u);
                }
        }
        return seen;
    }

    bool clear(int state, int key) const { return m_.has(states_[static_cast<std::size_t>(state)], GameModel::kClear, key); }

    // Counts every finished state and takes the path of the first. Indexes follow breadth-first
    // order, so the first finished state is one with the fewest moves; 0 moves means the start is
    // already finished, and -1 remains when there is none.
    void solution() {
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (m_.finished(states_[i])) {
                ++r_.finishedStates;
                if (r_.shortest < 0) {
                    r_.solution = pathTo(static_cast<int>(i));
                    r_.shortest = static_cast<int>(r_.solution.size());
                }
            }
    }

    void softlocks() {
        if (!m_.hasEnding()) return;
        // A state left unexplored by a cut run may still lead to the ending: only a
        // state whose every way on has been explored without reaching it is stuck.
        std::vector<bool> goal(states_.size());
        // The edges of an unexpanded state are unknown, so it is treated as if it could finish; a
        // state leading to it is then not called stuck.
        for (std::size_t i = 0; i < states_.size(); ++i) goal[i] = m_.finished(states_[i]) || !expanded(i);
        const auto can = backward(goal, [](int, int) { return true; });
        canFinish_ = can;
        std::size_t stuck = 0, shown = 0;
        for (std::size_t i = 0; i < states_.size(); ++i) {
            if (can[i]) continue;
            ++stuck;
            // Only the first stuck state of each way in: its parent could still finish.
            const int p = parent_[i];
            // A stuck state below a stuck parent is the same mistake seen later, and at most 5 are
            // listed. If no ending can be reached at all, the start is stuck too: it has no
            // parent, is listed once, and the other states appear just in the total.
            if ((p >= 0 && !can[static_cast<std::size_t>(p)]) || shown >= 5) continue;
            ++shown;
            r_.failures.push_back({"softlock", "the ending can no longer be reached", pathTo(static_cast<int>(i)), true});
        }
        if (stuck > shown && shown > 0)
            r_.failures.push_back({"softlock", std::to_string(stuck) + " stuck states in all (the first of each way in is listed)", {}});
    }

    void dead() {
        // Content not met in a cut run may be met further on: nothing is claimed.
        if (r_.truncated) return;
        for (std::size_t v = 0; v < m_.views().size(); ++v)
            if (firstView_[v] < 0) r_.failures.push_back({"dead", "view " + m_.pathOf(m_.views()[v]) + " is never opened", {}});
        // Gathered over all edges, then held against what the model says exists. An object in
        // neither set, or a held name missing from `spent`, was untouched on every possible way
        // through the game, which holds because a cut run has returned above.
        std::set<int> taken, spent, actedOn;
        std::map<int, int> firstHeld;  // inventory name -> first state holding it
        for (std::size_t i = 0; i < states_.size(); ++i) {
            for (int n : m_.inventoryNames())
                if (m_.count(states_[i], n) > 0 && !firstHeld.count(n)) firstHeld[n] = static_cast<int>(i);
            for (const Edge& e : edges_[i]) {
                if (e.move.kind == MoveKind::Take) taken.insert(e.move.object);
                if (e.move.kind == MoveKind::Place || e.move.kind == MoveKind::UseOn || e.move.kind == MoveKind::Give)
                    actedOn.insert(e.move.object);
                // Spending is read off the difference between the two states, not off the kind of
                // move, so any move that uses up an item counts.
                for (int n : m_.spent(states_[i], states_[static_cast<std::size_t>(e.to)])) spent.insert(n);
            }
        }
        for (int o : m_.pickups())
            if (!taken.count(o)) r_.failures.push_back({"dead", "pick-up " + m_.pathOf(o) + " is never taken", {}});
        for (int o : m_.itemTargets())
            if (!actedOn.count(o)) r_.failures.push_back({"dead", m_.pathOf(o) + " never gets its item", {}});
        // The path leads to the first state holding the item, by index, so it is a shortest way to
        // reproduce the finding.
        for (auto& [n, state] : firstHeld)
            if (!spent.count(n))
                r_.failures.push_back({"dead", "item " + m_.nameOf(n) + " is held but never used", pathTo(state), true});
        std::vector<bool> everClear(m_.nameCount(), false);
        for (const State& s : states_)
            for (std::size_t n = 0; n < m_.nameCount(); ++n)
                if (!everClear[n] && m_.has(s, GameModel::kClear, static_cast<int>(n))) everClear[n] = true;
        for (const auto& lock : m_.locks())
            if (lock.key >= 0 && !everClear[static_cast<std::size_t>(lock.key)])
                r_.failures.push_back({"dead", "lock " + m_.pathOf(lock.object) + " is never solved", {}});
        for (int k : m_.hintKeys())
            if (!everClear[static_cast<std::size_t>(k)])
                r_.failures.push_back({"dead", "hint set \"" + m_.nameOf(k) + "\" is never finished: no move records its key", {}});
    }

    // Sizes the view and lock tables that explore indexes without a check. A lock without a key
    // keeps an empty list, and so does one whose key has no entry in the marks; clues() tells
    // these two apart.
    void prepareMarks() {
        firstView_.assign(m_.views().size(), -1);
        lockMarks_.assign(m_.locks().size(), {});
        for (std::size_t k = 0; k < m_.locks().size(); ++k) {
            const int key = m_.locks()[k].key;
            if (key < 0) continue;
            if (auto it = marks_.find(m_.nameOf(key)); it != marks_.end()) lockMarks_[k] = resolvedMarks(m_, it->second);
        }
    }

    // States are expanded strictly in index order, so one number is enough to divide the followed
    // states from the rest.
    bool expanded(std::size_t state) const { return state < explored_; }
    // Reads one bit of a table laid out as lockWords_ words per state. With 2 words per state,
    // state 3 and lock 70 give word 3 * 2 + 1 = 7, bit 6.
    bool bit(const std::vector<std::uint64_t>& rows, std::size_t state, std::size_t k) const {
        return rows[state * lockWords_ + k / 64] >> (k % 64) & 1u;
    }

    // A lock is fair when, in every state where the player stands before it, its
    // answer has been seen or can come into sight without solving it first.
    void clues() {
        for (std::size_t li = 0; li < m_.locks().size(); ++li) {
            const auto& lock = m_.locks()[li];
            if (lock.key < 0) continue;
            const std::string key = m_.nameOf(lock.key);
            if (lockMarks_[li].empty()) {
                r_.failures.push_back({"clue", "lock " + key + " has no clue marked for its answer", {}});
                continue;
            }
            // A state left unexplored may still show the answer further on.
            std::vector<bool> seen(states_.size());
            // The goals are states where the lock is still unsolved and its answer is in sight, by
            // a mark or by what the model itself counts as seen. An unexpanded state is a goal as
            // well when the lock is unsolved there.
            for (std::size_t i = 0; i < states_.size(); ++i)
                seen[i] = !clear(static_cast<int>(i), lock.key) &&
                          (!expanded(i) || bit(shownMarks_, i, li) || m_.clueSeen(states_[i], lock.key));
            // Both ends of a move must have the lock unsolved. Without that, an answer that first
            // shows behind the solved lock would count as a fair clue for it.
            const auto can = backward(seen, [&](int u, int v) { return !clear(u, lock.key) && !clear(v, lock.key); });
            // One failure per lock, at the first state by index, so with a shortest path.
            // Unexpanded states have no met bit and are passed over.
            for (std::size_t i = 0; i < states_.size(); ++i) {
                if (can[i] || !bit(metLocks_, i, li)) continue;
                r_.failures.push_back({"clue", "lock " + key + " can be met, but its answer cannot be seen before it is solved",
                                       pathTo(static_cast<int>(i)), true});
                break;
            }
        }
    }

    // The current set is the first one in the model's order whose key is not cleared, so the order
    // of hintKeys() decides what the player is told. -1 means that all are cleared.
    int currentSet(int state) const {
        for (int k : m_.hintKeys())
            if (!clear(state, k)) return k;
        return -1;
    }

    void hints() {
        if (!m_.hasHintWindow()) return;
        const auto& keys = m_.hintKeys();
        auto hintsCleared = [&](int s) {
            std::vector<int> out;
            for (int k : keys)
                if (clear(s, k)) out.push_back(k);
            return out;
        };
        bool noneReported = false;
        // The backward walk covers the whole graph and depends on the key alone, so its result is
        // kept per key. `reported` limits each set to one failure, at the first state where it
        // goes wrong.
        std::map<int, std::vector<bool>> canSolve;
        std::set<int> reported;
        for (std::size_t i = 0; i < states_.size(); ++i) {
            const int s = static_cast<int>(i);
            // A stuck state is reported as such; what the hints say there follows from it.
            if (m_.finished(states_[i]) || (!canFinish_.empty() && !canFinish_[i])) continue;
            const int k = currentSet(s);
            if (k < 0) {
                if (!noneReported) r_.failures.push_back({"hint", "no hint set is current, and the game is not finished", pathTo(s), true});
                noneReported = true;
                continue;
            }
            if (reported.count(k)) continue;
            auto found = canSolve.find(k);
            if (found == canSolve.end()) {
                std::vector<bool> goal(states_.size());
                // Say A is cleared, B is current and C is still open. If every way to B first
                // solves C, those moves change the cleared hint keys without clearing B, so the
                // walk refuses them and this state is left out of the result. A move that clears B
                // and C together is let through.
                for (std::size_t j = 0; j < states_.size(); ++j) goal[j] = clear(static_cast<int>(j), k) || !expanded(j);
                // Back from the states that have it, along moves that solve no other
                // hinted puzzle (the move that records k itself may).
                found = canSolve
                            .emplace(k, backward(goal, [&](int u, int v) { return clear(v, k) || hintsCleared(u) == hintsCleared(v); }))
                            .first;
            }
            if (found->second[i]) continue;
            reported.insert(k);
            const bool neverRecorded = std::none_of(states_.begin(), states_.end(), [&](const State& x) { return m_.has(x, GameModel::kClear, k); });
            // A set named after a trigger meant its view's puzzle: shown where that is
            // solved and the set still current.
            if (const int meant = neverRecorded ? m_.viewKeyOfTrigger(k) : -1; meant >= 0) {
                // Finds the first state where the view's puzzle is solved and the set is still
                // current. If there is none, the general explanations below are used instead.
                int at = -1;
                for (std::size_t j = 0; j < states_.size() && at < 0; ++j)
                    if (clear(static_cast<int>(j), meant) && currentSet(static_cast<int>(j)) == k) at = static_cast<int>(j);
                if (at >= 0) {
                    r_.failures.push_back({"hint", "hint set \"" + m_.nameOf(k) + "\" stays current after its puzzle (" + m_.nameOf(meant) +
                                                       ", opened by " + m_.nameOf(k) + ") is solved: nothing records \"" + m_.nameOf(k) + "\"",
                                           pathTo(at), true});
                    continue;
                }
            }
            const State& st = states_[i];
            const std::string set = "hint set \"" + m_.nameOf(k) + "\"";
            // The causes are tried from the most specific to the least: the key is recorded in
            // another list, it is in no state's clear list, or it can be cleared but not before
            // another hinted puzzle.
            std::string why;
            if (m_.has(st, GameModel::kAfter, k) || m_.has(st, GameModel::kItemGet, k) || m_.has(st, GameModel::kItemUse, k))
                why = set + " stays current after its puzzle is solved: \"" + m_.nameOf(k) + "\" is recorded, but not in the clear list";
            else if (neverRecorded)
                why = set + " can never be finished: no reachable move records \"" + m_.nameOf(k) + "\"";
            else
                why = set + " is current, but its puzzle cannot be solved from here before " + firstHintedOnTheWay(s, k) + " is";
            r_.failures.push_back({"hint", why, pathTo(s), true});
        }
    }

    // The hinted puzzle solved first on the shortest way from `from` to one where `k`
    // is cleared.
    std::string firstHintedOnTheWay(int from, int k) const {
        // -2 marks a state not yet reached, -1 the starting state, and any other value the state
        // it was reached from. The search goes forward breadth first and stops at the first state
        // with `k` cleared.
        std::vector<int> back(states_.size(), -2);
        std::deque<int> todo{from};
        back[static_cast<std::size_t>(from)] = -1;
        int end = -1;
        while (!todo.empty() && end < 0) {
            const int u = todo.front();
            todo.pop_front();
            for (const Edge& e : edges_[static_cast<std::size_t>(u)]) {
                if (back[static_cast<std::size_t>(e.to)] != -2) continue;
                back[static_cast<std::size_t>(e.to)] = u;
                if (clear(e.to, k)) {
                    end = e.to;
                    break;
                }
                todo.push_back(e.to);
            }
        }
        std::string first = "another hinted puzzle";
        // Runs from the end back to the start and overwrites `first` at each newly cleared hint
        // key, so what remains is the one solved earliest. If no state with `k` is found, the loop
        // does not run and the general wording stays.
        for (int v = end; v >= 0 && back[static_cast<std::size_t>(v)] >= 0; v = back[static_cast<std::size_t>(v)])
            for (int h : m_.hintKeys())
                if (h != k && clear(v, h) && !clear(back[static_cast<std::size_t>(v)], h)) first = "\"" + m_.nameOf(h) + "\"";
        return first;
    }

    // Which act gives what to which: an act depends on another when every state in
    // which it can be made holds something the other records.
    void chart() {
        // Each label is one act, however many edges carry it. `req` collects what is recorded in
        // all the states it is made from, `eff` what it adds in at least one of them; both are bit
        // sets over the names of three lists.
        std::map<std::string, int> ids;
        std::vector<std::string> labels;
        std::vector<std::vector<std::uint64_t>> req, eff;
        const std::size_t words = (m_.nameCount() * 3 + 63) / 64;
        auto bitsOf = [&](const State& s) {
            std::vector<std::uint64_t> b(words, 0);
            const GameModel::List lists[] = {GameModel::kClear, GameModel::kItemGet, GameModel::kItemUse};
            for (std::size_t l = 0; l < 3; ++l)
                for (std::size_t n = 0; n < m_.nameCount(); ++n)
                    if (m_.has(s, lists[l], static_cast<int>(n))) {
                        // Each list takes a block of nameCount() bits. With 100 names, name 7 in
                        // the second list is bit 107, that is word 1, bit 43, and 107 % 100 gives
                        // the name back when the arrow is labelled.
                        const std::size_t bit = l * m_.nameCount() + n;
                        b[bit / 64] |= 1ull << (bit % 64);
                    }
            return b;
        };
        for (std::size_t i = 0; i < states_.size(); ++i) {
            const auto from = bitsOf(states_[i]);
            for (const Edge& e : edges_[i]) {
                const std::string label = actionLabel(m_, e.move);
                auto [it, fresh] = ids.emplace(label, static_cast<int>(labels.size()));
                if (fresh) {
                    labels.push_back(label);
                    // Starts as the full set of the first state seen, because the intersection
                    // below can only remove bits; starting from zeros would leave every act
                    // without needs.
                    req.push_back(from);
                    eff.push_back(std::vector<std::uint64_t>(words, 0));
                }
                auto& r = req[static_cast<std::size_t>(it->second)];
                for (std::size_t w = 0; w < words; ++w) r[w] &= from[w];
                const auto to = bitsOf(states_[static_cast<std::size_t>(e.to)]);
                auto& f = eff[static_cast<std::size_t>(it->second)];
                for (std::size_t w = 0; w < words; ++w) f[w] |= to[w] & ~from[w];
            }
        }
        const std::size_t n = labels.size();
        std::vector<std::vector<bool>> dep(n, std::vector<bool>(n, false));
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b) {
                if (a == b) continue;
                // An arrow from a to b needs one shared bit: something a adds that is present
                // whenever b is made. If "take Key" records the item and each state allowing "use
                // Key on Door" has it recorded, the first points to the second.
                for (std::size_t w = 0; w < words && !dep[a][b]; ++w) dep[a][b] = (eff[a][w] & req[b][w]) != 0;
            }
        std::ostringstream dot;
        dot << "digraph puzzles {\n  rankdir=TB;\n  node [shape=box, style=rounded, fontname=\"IPAGothic\"];\n";
        for (std::size_t a = 0; a < n; ++a) dot << "  a" << a << " [label=" << quoted(labels[a]) << "];\n";
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b) {
                if (!dep[a][b]) continue;
                bool implied = false;  // through another act: drawn once, at the nearest step
                for (std::size_t c = 0; c < n && !implied; ++c) implied = c != a && c != b && dep[a][c] && dep[c][b];
                if (implied) continue;
                std::string gives;
                // An arrow carries one name, that of the lowest shared bit, even when a gives b
                // several things.
                for (std::size_t bit = 0; bit < m_.nameCount() * 3; ++bit)
                    if ((eff[a][bit / 64] & req[b][bit / 64]) >> (bit % 64) & 1u) {
                        gives = m_.nameOf(static_cast<int>(bit % m_.nameCount()));
                        break;
                    }
                dot << "  a" << a << " -> a" << b << " [label=" << quoted(gives) << "];\n";
            }
        dot << "}\n";
        r_.chart = dot.str();
    }

    void stateGraph() {
        // Leaves the text empty for a graph too large to draw; main takes the empty text as the
        // sign to print a notice instead of writing a file.
        if (states_.size() > kMaxDrawnStates) return;
        std::ostringstream dot;
        dot << "digraph states {\n  node [shape=point];\n";
        // Just the finished states and the start are declared; DOT creates the other nodes where
        // an edge names them.
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (m_.finished(states_[i])) dot << "  s" << i << " [shape=doublecircle, label=\"\", width=0.2];\n";
        dot << "  s0 [shape=circle, label=\"start\"];\n";
        for (std::size_t i = 0; i < edges_.size(); ++i)
            for (const Edge& e : edges_[i])
                dot << "  s" << i << " -> s" << e.to << " [tooltip=" << quoted(actionLabel(m_, e.move)) << "];\n";
        dot << "}\n";
        r_.stateGraph = dot.str();
    }

    const GameModel& m_;
    const ClueMarks& marks_;
    Report r_;
    // ids_, states_, parent_ and via_ grow together in intern: the value in ids_ is the index into
    // the other three. Adding to one of them elsewhere would shift every later state.
    std::unordered_map<State, int, StateHash> ids_;
    std::vector<State> states_;
    std::vector<int> parent_;
    std::vector<Move> via_;
    std::vector<std::vector<Edge>> edges_;
    std::vector<std::vector<int>> reverse_;
    // Per state, lockWords_ words each, a bit per lock: its clue shows; the player
    // stands before it, unsolved.
    std::size_t lockWords_ = 0;
    std::vector<std::uint64_t> shownMarks_;
    std::vector<std::uint64_t> metLocks_;
    std::vector<std::vector<std::pair<int, int>>> lockMarks_;  // per lock: object, once key
    std::size_t explored_ = 0;  // states [0, explored_) had their moves followed
    // Per view, the index of the first expanded state in which it was reached, or -1; dead() reads
    // the -1.
    std::vector<int> firstView_;
    std::vector<bool> canFinish_;  // empty when the content has no ending
};

}  // namespace

std::unique_ptr<LoadedGame> loadGame(const std::filesystem::path& root, const std::string& sceneName,
                                     std::filesystem::path clues, std::string& error) {
    // Must be settled before `clues` gets its default path below; afterwards a file the caller
    // named could not be told from the default one, and a missing named file would pass as having
    // no marks.
    const Absent absent = clues.empty() ? Absent::NoMarks : Absent::Error;
    const std::filesystem::path file = root / "Scenes" / (sceneName + ".scene.json");
    // With an error code the test does not throw: a path that cannot be examined is reported like
    // a missing scene.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such scene file";
        return nullptr;
    }
    if (clues.empty()) clues = root / "Scenes" / (sceneName + ".clues.json");
    auto g = std::make_unique<LoadedGame>();
    g->engine = std::make_unique<engine::Engine>(g->platform, engine::EngineConfig{root});
    registerGameTypes(g->engine->types());
    std::string why;
    g->scene = engine::loadSceneFile(*g->engine, file, why);
    if (!g->scene) {
        error = file.string() + " does not load: " + why;
        return nullptr;
    }
    auto marks = readClueMarks(clues, why, absent);
    if (!marks) {
        error = why;
        return nullptr;
    }
    g->marks = std::move(*marks);
    g->model = GameModel::build(*g->scene, why);
    if (!g->model) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    // The faults it returns are dropped here, because Explorer::run asks clueMarkFaults again and
    // puts them in the report.
    applyClueMarks(*g->model, g->marks);
    g->nameFaults = nameFaults(*g->scene);
    return g;
}

std::vector<std::pair<int, int>> resolvedMarks(const GameModel& model, const std::vector<ClueMark>& list) {
    std::vector<std::pair<int, int>> out;
    for (const ClueMark& mark : list) {
        const int o = model.objectIndex(mark.object);
        const int once = mark.once.empty() ? -1 : model.name(mark.once);
        // A mark survives when its object exists and its `once`, if given, is a known name.
        // Testing `once` alone would not do: -1 stands both for "no condition" and for "unknown
        // name", and the second would turn into a mark that counts whenever its object shows.
        if (o >= 0 && (mark.once.empty() || once >= 0)) out.emplace_back(o, once);
    }
    return out;
}

std::vector<std::string> clueMarkFaults(const GameModel& model, const ClueMarks& marks) {
    std::vector<std::string> faults;
    const std::vector<std::string> locks = lockKeyNames(model);
    // All paths and names are collected as candidates for the suggestions; the tests themselves
    // ask the model. One mark can yield two faults, one for its object and one for its `once`.
    std::vector<std::string> paths, names;
    for (std::size_t i = 0; i < model.objectCount(); ++i) paths.push_back(model.pathOf(static_cast<int>(i)));
    for (std::size_t n = 0; n < model.nameCount(); ++n) names.push_back(model.nameOf(static_cast<int>(n)));
    for (const auto& [key, list] : marks) {
        if (std::find(locks.begin(), locks.end(), key) == locks.end())
            faults.push_back("\"" + key + "\" is not the key of any lock" + didYouMean(key, locks) +
                             ": its marks show no lock's answer");
        for (const ClueMark& mark : list) {
            if (model.objectIndex(mark.object) < 0)
                faults.push_back("the clue of " + key + " names " + mark.object + ", which the scene does not hold" +
                                 didYouMean(mark.object, paths));
            if (!mark.once.empty() && model.name(mark.once) < 0)
                faults.push_back("the clue of " + key + " at " + mark.object + ": \"once\" names \"" + mark.once +
                                 "\", a key nothing in the game records" + didYouMean(mark.once, names) +
                                 "; the mark is left out, not taken as always shown");
        }
    }
    return faults;
}

std::vector<std::string> applyClueMarks(GameModel& model, const ClueMarks& marks) {
    for (const auto& [key, list] : marks) model.setClues(model.name(key), resolvedMarks(model, list));
    return clueMarkFaults(model, marks);
}

// Collects every wanted and every given name in one walk and compares them afterwards, so it does
// not matter whether the giver stands before or after the taker in the scene. It looks at names
// alone: whether the player can get the item in time is left to the exploration.
std::vector<std::string> nameFaults(engine::Scene& scene) {
    struct Want {
        std::string item, where;
    };
    std::vector<Want> wanted;
    std::vector<std::string> given;
    auto want = [&](const std::string& item, engine::GameObject& o, const char* what) {
        if (!item.empty()) wanted.push_back({item, o.path() + " (" + what + ")"});
    };
    auto give = [&](const std::string& item) {
        if (!item.empty() && std::find(given.begin(), given.end(), item) == given.end()) given.push_back(item);
    };
    // The name an item spot or pick-up stands for in the inventory (as the model reads it).
    auto inventoryName = [](const Item& i) {
        // A shared item goes by its share name, any other by its object's name without the prefix.
        // Where withoutPrefix yields nothing the result is empty, and `want` and `give` both
        // ignore empty names.
        return i.itemShare ? i.itemShareName : Item::withoutPrefix(i.gameObject().name()).value_or(std::string());
    };
    for (std::size_t r = 0; r < scene.rootCount(); ++r)
        walk(*scene.root(r), [&](engine::GameObject& o) {
            if (auto* get = o.getComponent<ItemGet>()) give(inventoryName(*get));
            if (auto* out = o.getComponent<ItemOut>()) want(inventoryName(*out), o, "item spot");
            if (auto* g = o.getComponent<AnimationGimmick>()) want(g->useItemName, o, "animation gimmick");
            if (auto* g = o.getComponent<AfterChange_Clear>()) {
                want(g->useItemName, o, "after-change gimmick");
                give(g->getItemName);
            }
            if (auto* c = o.getComponent<Character_ItemRequest>()) {
                want(c->useItemName, o, "character");
                give(c->getItemName);
            }
            if (auto* g = o.getComponent<ButtonGimmick>())
                for (const auto& item : g->outItem_Auto) want(item, o, "dial, spent when solved");
            if (auto* items = o.getComponent<ItemManager>())
                for (const auto& row : items->itemMatching) {
                    want(row.item_1, o, "combination");
                    want(row.item_2, o, "combination");
                    give(row.newItem);
                }
        });
    std::vector<std::string> faults;
    std::set<std::string> told;
    // Item and place together make the key, so two combination rows of one manager that want the
    // same missing item give one line, while two different objects give one each.
    for (const Want& w : wanted)
        if (std::find(given.begin(), given.end(), w.item) == given.end() && told.insert(w.item + "\n" + w.where).second)
            faults.push_back("item \"" + w.item + "\", wanted by " + w.where + ", is given by nothing in the game" +
                             didYouMean(w.item, given));
    return faults;
}

// Explores first, then inserts the scene's faults at the front: object faults, then locks, then
// hint sets, then what the exploration found.
Report check(const GameModel& model, const ClueMarks& marks, std::size_t maxStates) {
    Report r = Explorer(model, marks).run(maxStates);
    // What the scene gets wrong comes first: the explored faults often follow from it.
    std::vector<Failure> first;
    for (const auto& [kind, what] : model.objectFaults()) first.push_back({kind, what, {}});
    std::vector<Finding> found = checkLocks(model);
    for (Finding& f : checkHintSets(model)) found.push_back(std::move(f));
    for (Finding& f : found) first.push_back({std::move(f.kind), std::move(f.what), {}});
    r.failures.insert(r.failures.begin(), first.begin(), first.end());
    return r;
}

Report check(const LoadedGame& game, std::size_t maxStates) {
    Report r = check(*game.model, game.marks, maxStates);
    // A name nothing gives is the cause of what follows from it: told first.
    std::vector<Failure> first;
    for (const auto& f : game.nameFaults) first.push_back({"name", f, {}});
    // Inserted at the front after the inner check has done the same, so the name faults end up
    // ahead of the object, lock and hint faults.
    r.failures.insert(r.failures.begin(), first.begin(), first.end());
    return r;
}

// Builds the whole text without printing it. The wording depends on `truncated` throughout, so
// that a cut run does not claim more than its explored states show.
std::string formatReport(const Report& r, const std::string& title) {
    std::ostringstream out;
    out << title << ": " << r.states << " states, " << r.moves << " moves, " << r.finishedStates << " finished";
    if (r.truncated) out << " (stopped at the state limit)";
    out << "\n";
    if (r.truncated)
        out << "stopped at the state limit: " << r.explored << " states explored, " << (r.states - r.explored)
            << " found but not explored.\nOnly what the explored states prove is reported: no softlock, dead content or\n"
               "unseen clue that a state beyond the limit might still resolve. Raise --max-states to check the rest.\n";
    // 0 is a valid length, for a start that is already finished; a negative one means no finished
    // state was found.
    if (r.shortest >= 0) {
        out << "shortest solution" << (r.truncated ? " among the explored states" : "") << ": " << r.shortest << " moves\n";
        for (std::size_t i = 0; i < r.solution.size(); ++i) out << "  " << (i + 1) << ". " << r.solution[i] << "\n";
    } else if (r.truncated) {
        out << "no solution found among the explored states\n";
    } else {
        out << "no solution: the ending is never reached\n";
    }
    for (const Failure& f : r.failures) {
        out << f.kind << ": " << f.what << "\n";
        if (!f.path.empty()) {
            out << "  path:\n";
            for (std::size_t i = 0; i < f.path.size(); ++i) out << "    " << (i + 1) << ". " << f.path[i] << "\n";
        } else if (f.atState) {
            out << "  path: (at the start)\n";
        }
    }
    if (r.failures.empty()) {
        out << (r.truncated ? "no failures among the explored states (the check is incomplete)\n" : "no failures\n");
    } else {
        // The map sorts the kinds by name, so the closing line has a stable order, such as "3
        // failure(s): 2 dead 1 hint".
        std::map<std::string, int> kinds;
        for (const Failure& f : r.failures) ++kinds[f.kind];
        out << r.failures.size() << " failure(s):";
        for (auto& [kind, n] : kinds) out << " " << n << " " << kind;
        out << "\n";
    }
    return out.str();
}

}  // namespace solve
