/*
 * Checks each lock of the model twice over: whether its answer can be entered with the dials, keys
 * and slots it has, and whether the codes its hint texts spell agree with that answer. LockChecker
 * does both for one lock, taking the dial or the sequence branch first and the hint texts after
 * it. Texts go through decode, symbolAt and codesIn, faces through faceSymbol, and both ends
 * arrive at the same symbol names, so they compare as plain strings. answerEnterable gives the
 * entry part as a bare yes or no, with no findings.
 */
#include "tools/solve_check/lock_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "engine/ui/text_layout.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/button_select_gimmick.h"

namespace solve {

namespace {

using Kind = NamedCode::Kind;

// UTF-8 to code points; a broken byte stands for itself, so no text stops the check.
std::vector<char32_t> decode(std::string_view s) {
    // Works on bytes and always moves forward by at least one, so the loop ends on whatever input
    // it gets.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length: 0 is one byte, 110 two, 1110 three, 11110 four. A
        // continuation byte or other pattern gives 0 and is taken as broken.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the first byte: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For E2 97 8B that is 2, then 0x97, then 0x25CB, the circle sign.
        char32_t c = len == 1 ? b : b & (0x7f >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = ok && (n >> 6) == 2;
            c = (c << 6) | (n & 0x3f);
        }
        // Only the first byte is given up; the bytes after it are tried again as starts, so a
        // valid character behind a cut one is still read.
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Takes the half-open range from..to, the same form in which codesIn keeps the bounds of a run.
std::string encode(const std::vector<char32_t>& cs, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) engine::appendUtf8(cs[i], out);
    return out;
}

// Joiners that the content puts between letters to steer line breaks: not there for a reader.
bool invisible(char32_t c) { return c == 0x2060 || c == 0x200b || c == 0xfeff || c == 0x200d; }
// What may stand between the symbols of one code.
bool separator(char32_t c) {
    return c == U' ' || c == 0x3000 || c == 0x30fb || c == 0xff65 || c == U'-' || c == U',' || c == 0xff0c || c == 0x2192;
}

// What a hint text and a lock face are both reduced to. The name is one fixed spelling per symbol:
// a capital letter, an ASCII digit, or an English word for a shape or colour.
struct Symbol {
    Kind kind;
    std::string name;
    std::size_t length;  // code points
};

// The order matters, since symbolAt takes the first word that fits. The two-character word for
// yellow must stand before its one-character form; otherwise the second character would be left
// over, and as it is neither symbol nor separator it would end the run. The English names must be
// those colourName returns.
const std::vector<std::pair<std::u32string, std::string>>& colourWords() {
    static const std::vector<std::pair<std::u32string, std::string>> words = {
        {U"黄色", "yellow"}, {U"オレンジ", "orange"}, {U"ピンク", "pink"}, {U"赤", "red"},   {U"緑", "green"},
        {U"青", "blue"},     {U"黄", "yellow"},      {U"紫", "purple"},   {U"橙", "orange"}, {U"白", "white"},
        {U"黒", "black"},
    };
    return words;
}

// Outlined and filled signs share a name, so a hint may draw either one for the same face. The
// names must match the list in faceSymbol, or a correct hint would be reported as wrong.
const std::map<char32_t, std::string>& shapeSigns() {
    static const std::map<char32_t, std::string> signs = {
        {U'○', "circle"},   {U'◯', "circle"},   {U'●', "circle"}, {U'△', "triangle"}, {U'▲', "triangle"},
        {U'□', "square"},   {U'■', "square"},   {U'☆', "star"},   {U'★', "star"},     {U'◇', "diamond"},
        {U'◆', "diamond"},  {U'♡', "heart"},    {U'♥', "heart"},  {U'▽', "down-triangle"}, {U'▼', "down-triangle"},
    };
    return signs;
}

// The symbol that starts at `i`, if any.
std::optional<Symbol> symbolAt(const std::vector<char32_t>& cs, std::size_t i) {
    // Full-width digits and letters fold to ASCII and small letters to capitals, so a code
    // compares equal however it was typed. The caller must pass an index inside cs.
    const char32_t c = cs[i];
    if (c >= U'0' && c <= U'9') return Symbol{Kind::Digit, std::string(1, static_cast<char>(c)), 1};
    if (c >= 0xff10 && c <= 0xff19) return Symbol{Kind::Digit, std::string(1, static_cast<char>('0' + (c - 0xff10))), 1};
    if (c >= U'A' && c <= U'Z') return Symbol{Kind::Letter, std::string(1, static_cast<char>(c)), 1};
    if (c >= U'a' && c <= U'z') return Symbol{Kind::Letter, std::string(1, static_cast<char>(c - 32)), 1};
    if (c >= 0xff21 && c <= 0xff3a) return Symbol{Kind::Letter, std::string(1, static_cast<char>('A' + (c - 0xff21))), 1};
    if (c >= 0xff41 && c <= 0xff5a) return Symbol{Kind::Letter, std::string(1, static_cast<char>('A' + (c - 0xff41))), 1};
    if (auto it = shapeSigns().find(c); it != shapeSigns().end()) return Symbol{Kind::Shape, it->second, 1};
    for (const auto& [word, name] : colourWords())
        if (i + word.size() <= cs.size() && std::equal(word.begin(), word.end(), cs.begin() + static_cast<std::ptrdiff_t>(i)))
            return Symbol{Kind::Colour, name, word.size()};
    return std::nullopt;
}

// The colour word a tint would be called by.
std::string colourName(const std::string& hex) {
    // Only the form #rrggbb is read; for another length the empty result makes faceSymbol treat
    // the face as unnamed.
    if (hex.size() != 7 || hex[0] != '#') return {};
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    const double r = static_cast<double>((v >> 16) & 0xff) / 255.0, g = static_cast<double>((v >> 8) & 0xff) / 255.0,
                 b = static_cast<double>(v & 0xff) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    // Saturation, with black kept apart because its largest channel is 0 and would be the divisor.
    const double sat = mx <= 0 ? 0 : d / mx;
    // Greys leave here, so d is above 0 in the hue divisions below.
    if (sat < 0.2) return mx > 0.8 ? "white" : mx < 0.25 ? "black" : "grey";
    double h = 0;
    // Adding 6 before fmod keeps the hue from going negative when blue exceeds green. #ff8000
    // gives about 30, orange; #ffc0cb gives about 349 with a saturation near 0.25, so it is pink
    // and not red.
    if (mx == r)
        h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g)
        h = 60 * ((b - r) / d + 2);
    else
        h = 60 * ((r - g) / d + 4);
    if (h < 15 || h >= 330) return sat < 0.45 && mx > 0.7 ? "pink" : "red";
    if (h < 40) return "orange";
    if (h < 70) return "yellow";
    if (h < 170) return "green";
    if (h < 260) return "blue";
    return "purple";
}

// What a face shows, as a symbol a hint can name.
std::optional<std::pair<Kind, std::string>> faceSymbol(const GameModel::Lock& lock, const std::string& face) {
    // No value means the face cannot be named, which answerSymbols handles apart from a mismatch.
    if (face.empty()) return std::nullopt;
    if (face[0] == '#') {
        const std::string c = colourName(face);
        if (c.empty()) return std::nullopt;
        return std::pair{Kind::Colour, c};
    }
    // The type number belongs to ButtonGimmick only when the lock is not a sequence, so that flag
    // is tested first. The whole face is the symbol here, even if it has more than one character.
    if (!lock.sequence && lock.type == static_cast<int>(ButtonGimmick::Type::Number)) return std::pair{Kind::Digit, face};
    if (face.size() == 1 && std::isalpha(static_cast<unsigned char>(face[0])))
        return std::pair{Kind::Letter, std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(face[0]))))};
    if (face.size() == 1 && std::isdigit(static_cast<unsigned char>(face[0]))) return std::pair{Kind::Digit, face};
    std::string lower;
    for (char ch : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The search is for a substring, so down-triangle must come before triangle, which it
    // contains.
    for (const char* shape : {"down-triangle", "triangle", "circle", "square", "star", "diamond", "heart"})
        if (lower.find(shape) != std::string::npos) return std::pair{Kind::Shape, std::string(shape)};
    return std::nullopt;
}

const char* kindWord(Kind k) {
    switch (k) {
        case Kind::Digit: return "digits";
        case Kind::Letter: return "letters";
        case Kind::Shape: return "shapes";
        case Kind::Colour: return "colours";
    }
    return "symbols";
}

std::string list(const std::vector<int>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

std::string joinedSymbols(const std::vector<std::string>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? " " : "") + v[i];
    return out;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string lastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Checks one lock and writes its findings to the vector passed in. It holds references to the
// model and the lock, so both must outlive it; checkLocks uses it as a temporary within one
// statement.
class LockChecker {
public:
    // The title is built once and put before each finding by add. A negative key means the lock
    // has no name to look up, so nameOf is not called for it.
    LockChecker(const GameModel& m, const GameModel::Lock& l) : m_(m), l_(l) {
        title_ = "lock " + (l.key >= 0 ? m.nameOf(l.key) : std::string("(outside a view)")) + " (" + m.pathOf(l.object) + ", " +
                 (l.sequence ? "ButtonSelectGimmick" : "ButtonGimmick") + ")";
    }

    void run(std::vector<Finding>& out) {
        if (l_.sequence)
            sequence(out);
        else
            dials(out);
        hintTexts(out);
    }

private:
    void add(std::vector<Finding>& out, const std::string& what) { out.push_back({"lock", title_ + ": " + what}); }

    // A dial lock opens when each dial stands at its answer value; select holds the values the
    // dials start from, and its size is the number of dials. The tests are independent, so one
    // lock may give several findings.
    void dials(std::vector<Finding>& out) {
        const int dials = static_cast<int>(l_.select.size());
        if (l_.answer.size() != l_.select.size())
            add(out, "answer " + list(l_.answer) + " has " + std::to_string(l_.answer.size()) + " values, but the lock has " +
                         std::to_string(dials) + " dials (select " + list(l_.select) + "): it never opens");
        if (l_.faces <= 0)
            add(out, std::string("its dials have no faces (") + facesField() + " is empty): it never opens");
        // Without faces there is no range to compare with, and the finding above already covers
        // that case.
        for (std::size_t i = 0; i < l_.answer.size() && l_.faces > 0; ++i)
            if (l_.answer[i] < 0 || l_.answer[i] >= l_.faces)
                add(out, "answer[" + std::to_string(i) + "] is " + std::to_string(l_.answer[i]) + ", but a dial shows only 0.." +
                             std::to_string(l_.faces - 1) + " (" + std::to_string(l_.faces) + " " + facesField() + "): it never opens");
        // The targets fill the dials from 0 up, so their count is also the index of the first dial
        // left without one: 2 targets for 3 dials names dial 2.
        if (l_.targets < dials)
            add(out, std::string(l_.type == static_cast<int>(ButtonGimmick::Type::Rotation) ? "targets/transforms" : "targets") +
                         " has " + std::to_string(l_.targets) + " entries for " + std::to_string(dials) + " dials: dial " +
                         std::to_string(l_.targets) + " shows nothing");
        keys(out, dials, "dial");
        // Groups the key names by the dial they turn, so a dial missing from the map has no key.
        // Keys bound to 0, 0 and 2 on three dials leave dial 1 out, and the finding adds the two
        // keys that share dial 0, where the wrong binding is likely to be.
        std::map<int, std::vector<std::string>> byDial;
        for (const auto& [object, arg] : l_.keys) byDial[arg].push_back(lastName(m_.pathOf(object)));
        for (int d = 0; d < dials; ++d) {
            if (byDial.count(d)) continue;
            std::string turned;
            for (const auto& [dial, names] : byDial)
                if (names.size() > 1) {
                    std::string keysOf;
                    for (const auto& k : names) keysOf += (keysOf.empty() ? "" : ", ") + k;
                    turned += (turned.empty() ? "" : "; ") + keysOf + " turn dial " + std::to_string(dial);
                }
            // A dial without a key stays at its start value, which blocks the lock only if the
            // answer wants another. Start 2 and answer 2 is still reported, but without saying
            // that it never opens. The size test comes first because the answer may be shorter
            // than select.
            const bool needed = static_cast<std::size_t>(d) < l_.answer.size() && l_.select[static_cast<std::size_t>(d)] != l_.answer[static_cast<std::size_t>(d)];
            add(out, "dial " + std::to_string(d) + " has no key bound to Button(" + std::to_string(d) + ")" +
                         (turned.empty() ? std::string() : " (" + turned + ")") + (needed ? ": it never opens" : ""));
        }
    }

    // Here the answer is a list of key numbers pressed in turn, so its values are checked against
    // the keys, where dials checks them against faces. The length must fit both select and the
    // slots.
    void sequence(std::vector<Finding>& out) {
        const std::size_t n = l_.answer.size();
        if (n == 0) add(out, "answer is empty: it never opens");
        if (l_.select.size() != n)
            add(out, "select has " + std::to_string(l_.select.size()) + " entries, answer " + list(l_.answer) + " has " +
                         std::to_string(n) + ": the entry never equals the answer, it never opens");
        if (static_cast<std::size_t>(l_.slots) < n)
            add(out, "points has " + std::to_string(l_.slots) + " slots, answer " + list(l_.answer) + " needs " + std::to_string(n) +
                         ": it never opens");
        keys(out, l_.faces, "key");
        // Holds the arguments the keys really pass. An answer value may be inside the range and
        // still have no key that sends it, hence the second test in the loop below.
        std::set<int> bound;
        for (const auto& key : l_.keys) bound.insert(key.second);
        for (std::size_t i = 0; i < n; ++i) {
            const int v = l_.answer[i];
            if (v < 0 || v >= l_.faces)
                add(out, "answer[" + std::to_string(i) + "] is key " + std::to_string(v) + ", but the puzzle has keys 0.." +
                             std::to_string(l_.faces - 1) + " (" + facesField() + "): it never opens");
            else if (!bound.count(v))
                add(out, "answer[" + std::to_string(i) + "] is key " + std::to_string(v) + ", but no key is bound to Button(" +
                             std::to_string(v) + "): it never opens");
        }
    }

    // Keys passing an index the lock does not have.
    void keys(std::vector<Finding>& out, int count, const char* what) {
        // The count is exclusive: with 4 dials the arguments 0 to 3 pass and 4 is reported.
        for (const auto& [object, arg] : l_.keys)
            if (arg < 0 || arg >= count)
                add(out, "key " + m_.pathOf(object) + " calls Button(" + std::to_string(arg) + "), but the lock has " + what + "s 0.." +
                             std::to_string(count - 1));
    }

    // Names the field a reader would look up in the lock's data for its faces. The type number is
    // read as one of two enums, depending on whether the lock is a sequence.
    const char* facesField() const {
        if (l_.sequence) return l_.type == static_cast<int>(ButtonSelectGimmick::Type::MultiColor) ? "buttonControllers" : "positions";
        switch (static_cast<ButtonGimmick::Type>(l_.type)) {
            case ButtonGimmick::Type::Sprite:
            case ButtonGimmick::Type::Alphabet: return "sprites";
            case ButtonGimmick::Type::Color: return "colors";
            case ButtonGimmick::Type::Number: return "digits";
            default: return "positions";
        }
    }

    // The kind of symbol the lock's faces show and the answer in it; `named` false when
    // the faces do not say which symbol they are (shapes by pattern only).
    bool answerSymbols(Kind& kind, std::vector<std::string>& symbols, bool& named) const {
        // Faces without a symbol keep their place as empty entries, so answer values still index
        // the list directly. Two kinds among the faces make the result false, as no single kind of
        // code could then be compared.
        std::optional<Kind> k;
        std::vector<std::optional<std::string>> faces;
        for (const std::string& f : l_.faceNames) {
            auto s = faceSymbol(l_, f);
            if (s) {
                if (k && *k != s->first) return false;
                k = s->first;
                faces.emplace_back(s->second);
            } else {
                faces.emplace_back(std::nullopt);
            }
        }
        named = k.has_value();
        if (!k) {
            // Only a sprite dial may go on without named faces. Its answer values then stand in as
            // symbols, so [3, 1, 3] becomes "3", "1", "3", which is enough to compare where values
            // repeat.
            if (l_.sequence || l_.type != static_cast<int>(ButtonGimmick::Type::Sprite)) return false;
            k = Kind::Shape;
        }
        kind = *k;
        for (int v : l_.answer) {
            if (v < 0 || v >= static_cast<int>(faces.size())) return false;
            const auto& f = faces[static_cast<std::size_t>(v)];
            // An unnamed face matters only if the answer uses it. On a false return symbols may be
            // partly filled, and hintTexts drops it.
            if (named && !f) return false;
            symbols.push_back(named ? *f : std::to_string(v));
        }
        return true;
    }

    void hintTexts(std::vector<Finding>& out) {
        Kind kind{};
        std::vector<std::string> expected;
        bool named = false;
        // A lock without a key has no name to find its hint set by, and one whose answer cannot be
        // put in symbols has nothing to compare; both end here without a finding.
        if (l_.key < 0 || !answerSymbols(kind, expected, named)) return;
        for (const auto& set : m_.hintTexts()) {
            if (set.name != m_.nameOf(l_.key)) continue;
            const std::pair<const char*, const std::string*> fields[] = {
                {"hint1text", &set.hint1text}, {"hint2text", &set.hint2text}, {"answerText", &set.answerText}};
            for (const auto& [field, text] : fields)
                for (const NamedCode& code : codesIn(*text)) {
                    // A text may mention codes of another kind, such as digits in the hint for a
                    // colour lock; these say nothing about this answer.
                    if (code.kind != kind) continue;
                    const std::string said = "hint set \"" + set.name + "\" " + field + " names " + code.text + " (" +
                                             std::to_string(code.symbols.size()) + " " + kindWord(kind) + ")";
                    if (code.symbols.size() != expected.size()) {
                        add(out, said + ", but the answer " + list(l_.answer) + " has " + std::to_string(expected.size()) + " values");
                        continue;
                    }
                    // With named faces each symbol must equal the expected one in order. Without
                    // names only the pattern counts: two places must hold equal symbols in the
                    // code exactly when they do in the answer. For [3, 1, 3], circle star circle
                    // fits and circle circle star does not.
                    bool same = true;
                    for (std::size_t i = 0; i < expected.size() && same; ++i)
                        for (std::size_t j = 0; j < expected.size() && same; ++j)
                            same = named ? code.symbols[i] == expected[i]
                                         : (code.symbols[i] == code.symbols[j]) == (expected[i] == expected[j]);
                    if (same) continue;
                    if (named)
                        add(out, said + ", but the answer " + list(l_.answer) + " shows " + joinedSymbols(expected));
                    else
                        add(out, said + ", but the answer " + list(l_.answer) + " repeats its values elsewhere than the code does");
                }
        }
    }

    const GameModel& m_;
    const GameModel::Lock& l_;
    std::string title_;
};

}  // namespace

std::vector<NamedCode> codesIn(const std::string& text) {
    // Joiners are dropped before anything is indexed, so they cannot split a code, and the text
    // quoted in a finding is without them.
    std::vector<char32_t> cs;
    for (char32_t c : decode(text))
        if (!invisible(c)) cs.push_back(c);
    std::vector<NamedCode> out;
    // The run being collected. A symbol extends it while the kind stays the same and only
    // separators lie between: "3-1-4" is one code of three digits, while "A1" is two runs of one
    // symbol each and gives nothing.
    NamedCode run{Kind::Digit, {}, {}};
    std::size_t start = 0, end = 0;  // of the run in cs
    bool gap = false;                // a separator since the run's last symbol
    // A single symbol is not a code and is dropped. As end is set after each symbol, separators
    // trailing the run stay out of its text.
    auto close = [&] {
        if (run.symbols.size() >= 2) {
            run.text = encode(cs, start, end);
            out.push_back(run);
        }
        run.symbols.clear();
    };
    for (std::size_t i = 0; i < cs.size();) {
        auto sym = symbolAt(cs, i);
        if (!sym) {
            // A separator leaves the run open; other text ends it.
            if (!separator(cs[i])) close();
            gap = gap || separator(cs[i]);
            ++i;
            continue;
        }
        // Colours written side by side are one word ("青白い"), not a code.
        const bool joins = !run.symbols.empty() && sym->kind == run.kind && (gap || sym->kind != Kind::Colour);
        if (!joins) {
            // Must come before start and kind change, since close still reads the bounds and kind
            // of the old run.
            close();
            run.kind = sym->kind;
            start = i;
        }
        run.symbols.push_back(sym->name);
        // Colour words can cover several code points, so the step is the symbol's length and not
        // 1.
        i += sym->length;
        end = i;
        gap = false;
    }
    // Stores a run that reaches the end of the text.
    close();
    return out;
}

// Follows the conditions LockChecker reports as never opening, but stops at the first that fails.
// Too few targets, or a key with an index out of range, does not make it false.
bool answerEnterable(const GameModel::Lock& l) {
    std::set<int> bound;
    for (const auto& key : l.keys) bound.insert(key.second);
    if (l.sequence) {
        if (l.answer.empty() || l.select.size() != l.answer.size() || static_cast<std::size_t>(l.slots) < l.answer.size()) return false;
        return std::all_of(l.answer.begin(), l.answer.end(), [&](int v) { return v >= 0 && v < l.faces && bound.count(v); });
    }
    // Equal sizes must be settled before the loop, which indexes select by the answer's positions.
    if (l.answer.size() != l.select.size() || l.faces <= 0) return false;
    for (std::size_t d = 0; d < l.answer.size(); ++d) {
        if (l.answer[d] < 0 || l.answer[d] >= l.faces) return false;
        // A dial that no key turns is accepted if it already starts at its answer value.
        if (!bound.count(static_cast<int>(d)) && l.select[d] != l.answer[d]) return false;
    }
    return true;
}

// Findings follow the order of the model's locks, and within a lock those on entry come before
// those on hint texts.
std::vector<Finding> checkLocks(const GameModel& model) {
    std::vector<Finding> out;
    for (const auto& lock : model.locks()) LockChecker(model, lock).run(out);
    return out;
}

}  // namespace solve
