#include "progress/save_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace save_files {

using OrderedJson = nlohmann::ordered_json;

namespace {

// The deepest a file may nest: this version's files are an object holding arrays;
// keys of a later version may nest a little deeper and are kept. The limit keeps the
// parser's recursion short on a hostile file.
constexpr int kMaxDepth = 8;

// A float written in its shortest form that reads back to the same float ("0.3", not
// the double expansion of the float).
double shortestFloat(float value) {
    // The shortest form of a float takes far fewer than 32 characters, so the conversion fits and
    // leaves room for the terminator that strtod needs.
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    *result.ptr = '\0';
    // The JSON writer prints doubles. Widening 0.3f directly would print 0.30000001192092896;
    // going through the text "0.3" gives the double that prints as 0.3.
    return std::strtod(buf, nullptr);
}

std::string dump(const OrderedJson& j) {
    // Names may come from a hand-edited file; bytes that are not UTF-8 are replaced
    // rather than making the save throw.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> parseObject(const std::string& text, std::string& error) {
    // {"clear":["a"]} reaches depth 2 and passes; {"clear":[["a"]]} reaches 3 and is refused
    // before any parsing.
    if (nestingDepth(text) > kMaxDepth) {
        error = "nested deeper than the file format allows";
        return std::nullopt;
    }
    OrderedJson j;
    try {
        j = OrderedJson::parse(text);
    } catch (const std::exception& e) {
        error = e.what();  // the parser's message names the position
        return std::nullopt;
    }
    // Valid JSON such as [] or 5 parses without an exception, so the outer type needs its own test
    // before the key lookups.
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

// Appends to `out` in file order and keeps duplicates. On a wrong element the earlier ones are
// already in `out`, so the caller must discard the record, as readPlayer does.
bool readList(const OrderedJson& j, const char* key, std::vector<std::string>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // a missing key reads as an empty list
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return false;
    }
    for (auto& v : *it) {
        if (!v.is_string()) {
            error = std::string("\"") + key + "\" holds something other than text";
            return false;
        }
        out.push_back(v.get<std::string>());
    }
    return true;
}

// A missing key counts as success and leaves `out` at the value the record was created with.
bool readBool(const OrderedJson& j, const char* key, bool& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool readFloat(const OrderedJson& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    // Clamping happens on the double, before narrowing, so a huge value like 1e300 becomes full
    // level and never reaches a float conversion it would overflow.
    out = clampVolume(it->get<double>());
    return true;
}

// The keys of `j` not in `own`, in file order, into `extra`.
void keepOtherKeys(const OrderedJson& j, std::initializer_list<const char*> own, Extra* extra) {
    if (!extra) return;
    OrderedJson others = OrderedJson::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : own) known = known || it.key() == k;
        if (known) {
            extra->anyOwnKey = true;
            continue;
        }
        others[it.key()] = it.value();
        extra->names.push_back(it.key());
    }
    extra->otherKeys = others.empty() ? std::string() : dump(others);
}

// Appends the kept keys after the record's own; one that has the name of an own key
// (a hand-edited value) never replaces it.
void appendOtherKeys(OrderedJson& j, const std::string& otherKeys) {
    if (otherKeys.empty()) return;
    OrderedJson others = OrderedJson::parse(otherKeys, nullptr, false);
    if (!others.is_object()) return;
    for (auto it = others.begin(); it != others.end(); ++it)
        if (!j.contains(it.key())) j[it.key()] = it.value();
}

constexpr std::initializer_list<const char*> kPlayerKeys = {"clear", "after", "itemGet", "itemUse", "inventory"};
constexpr std::initializer_list<const char*> kSystemKeys = {"bgmMute", "seMute", "bgmVol", "seVol"};

}  // namespace

float clampVolume(double db) {
    // NaN needs its own test because its comparisons are all false and std::clamp would hand it
    // back unchanged. Infinities need none: they clamp to the nearer end.
    if (std::isnan(db)) return kMaxVolumeDb;
    return static_cast<float>(std::clamp(db, static_cast<double>(kMinVolumeDb), static_cast<double>(kMaxVolumeDb)));
}

int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside text do not count, and an escaped quote does not end the text: in "a\"["
        // the bracket is still part of the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string writePlayer(const SaveManager::Player& p, const std::string& otherKeys) {
    OrderedJson j = OrderedJson::object();
    j["clear"] = p.clear;
    j["after"] = p.after;
    j["itemGet"] = p.itemGet;
    j["itemUse"] = p.itemUse;
    j["inventory"] = p.inventory;
    appendOtherKeys(j, otherKeys);
    return dump(j);
}

std::string writeSystem(const SaveManager::SystemSetting& s, const std::string& otherKeys) {
    OrderedJson j = OrderedJson::object();
    j["bgmMute"] = s.bgmMute;
    j["seMute"] = s.seMute;
    j["bgmVol"] = shortestFloat(clampVolume(s.bgmVol));
    j["seVol"] = shortestFloat(clampVolume(s.seVol));
    appendOtherKeys(j, otherKeys);
    return dump(j);
}

std::optional<SaveManager::Player> readPlayer(const std::string& text, std::string& error, Extra* extra) {
    auto j = parseObject(text, error);
    if (!j) return std::nullopt;
    SaveManager::Player p;
    if (!readList(*j, "clear", p.clear, error) || !readList(*j, "after", p.after, error) ||
        !readList(*j, "itemGet", p.itemGet, error) || !readList(*j, "itemUse", p.itemUse, error) ||
        !readList(*j, "inventory", p.inventory, error))
        return std::nullopt;
    keepOtherKeys(*j, kPlayerKeys, extra);
    return p;
}

std::optional<SaveManager::SystemSetting> readSystem(const std::string& text, std::string& error, Extra* extra) {
    auto j = parseObject(text, error);
    if (!j) return std::nullopt;
    SaveManager::SystemSetting s;
    if (!readBool(*j, "bgmMute", s.bgmMute, error) || !readBool(*j, "seMute", s.seMute, error) ||
        !readFloat(*j, "bgmVol", s.bgmVol, error) || !readFloat(*j, "seVol", s.seVol, error))
        return std::nullopt;
    keepOtherKeys(*j, kSystemKeys, extra);
    return s;
}

}  // namespace save_files
