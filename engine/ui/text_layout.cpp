#include "engine/ui/text_layout.h"

#include <linebreak.h>
extern "C" {  // the library's internal header, for the classes of single characters
#include <linebreakdef.h>
}

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

constexpr utf32_t kReplacement = 0xFFFD;
constexpr utf32_t kWordJoiner = 0x2060;

// Decodes UTF-8, each byte of an ill-formed sequence becoming U+FFFD.
std::vector<utf32_t> decode(std::string_view s, std::size_t& invalid) {
    std::vector<utf32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        utf32_t cp = 0, min = 0;
        if (b < 0x80) len = 1, cp = b;
        else if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1Fu, min = 0x80;
        else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0Fu, min = 0x800;
        else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07u, min = 0x10000;
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out.push_back(kReplacement);
            ++invalid;
            ++i;
            continue;
        }
        // A NUL would end the text for the font library; U+FFFF, a noncharacter, is
        // drawn as U+FFFD like an ill-formed byte.
        if (cp == 0xFFFF) cp = kReplacement;
        if (cp != 0) out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}


// The language handed to the line-breaking library: Japanese (characters of ambiguous
// width are ideographic) with strict breaking (small kana and the long-vowel mark are
// non-starters; a break after U+0020 still stands before them).
constexpr const char* kLanguage = "ja-strict";

// The engine's tailoring of the library's classes for Japanese, as stand-ins of the
// wanted class that the library is given in place of the character.
utf32_t forBreaking(utf32_t cp) {
    switch (cp) {
        case 0x2015: return 0x2014;  // ― is a dash like —: a pair of them is never split
        case 0xFF5E: return 0x301C;  // ～ is the wave dash 〜: it does not start a line
        case 0x2018: case 0x201C: return 0x300C;  // ‘ “ open like 「
        case 0x2019: case 0x201D: return 0x300D;  // ’ ” close like 」
        default: break;
    }
    // No other value may reach the library: beyond Unicode or a surrogate it reads as
    // its end-of-text mark or trips its asserts.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// The character's line-breaking class (before the library resolves the ambiguous ones),
// with the engine's tailoring.
LineBreakClass classOf(utf32_t cp) {
    static const LineBreakContext context = [] {
        LineBreakContext c{};
        lb_init_break_context(&c, U'a', kLanguage);
        return c;
    }();
    return lb_get_char_class(&context, forBreaking(cp));
}

// The library's break actions for `cps`, one after each code point.
std::vector<char> breaksOf(const std::vector<utf32_t>& cps) {
    std::vector<char> brk(cps.size(), LINEBREAK_NOBREAK);
    if (cps.empty()) return brk;
    std::vector<utf32_t> tailored(cps.size());
    std::transform(cps.begin(), cps.end(), tailored.begin(), forBreaking);
    set_linebreaks_utf32(tailored.data(), tailored.size(), kLanguage, brk.data());
    return brk;
}

bool isSpace(utf32_t cp) { return cp == 0x20 || cp == 0x3000 || cp == '\t'; }
bool isLineBreak(utf32_t cp) { return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029; }
// Takes no room and is not drawn.
bool isInvisible(utf32_t cp) { return cp == kWordJoiner || cp == 0x200B || cp == 0xFEFF; }

// Characters that may not start a line: closing brackets and quotes, stops,
// exclamation and question marks, small kana, the long-vowel mark, iteration marks,
// the wave dash.
bool noStart(utf32_t cp) {
    switch (classOf(cp)) {
        case LBP_CL: case LBP_CP: case LBP_EX: case LBP_NS: case LBP_CJ: case LBP_IS:
            return true;
        default:
            return false;
    }
}
// Opening brackets and quotes may not end a line.
bool noEnd(utf32_t cp) { return classOf(cp) == LBP_OP; }
// A letter or digit of a word: kana, kanji, Latin.
bool wordCharacter(utf32_t cp) {
    if (cp >= 0x3041 && cp <= 0x30FF) return cp != 0x30FB && cp != 0x30A0;  // kana, not ・ or ゠
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF) ||
        cp == 0x3005 || cp == 0x3006)
        return true;
    const LineBreakClass c = classOf(cp);
    return c == LBP_AL || c == LBP_NU || c == LBP_HL;
}
// What a particle may follow: a word, or the closing bracket around one ("「735」と").
bool endsWord(utf32_t cp) {
    if (wordCharacter(cp)) return true;
    const LineBreakClass c = classOf(cp);
    const bool stop = cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF0E || cp == 0xFF61 || cp == 0xFF64;
    return (c == LBP_CL || c == LBP_CP) && !stop;
}
// Marks set doubled as one: 「……」「‥‥」「――」 are never split between two lines.
bool doubledMark(utf32_t a, utf32_t b) {
    const auto dash = [](utf32_t c) { return c == 0x2014 || c == 0x2015; };
    return (a == b && (a == 0x2026 || a == 0x2025)) || (dash(a) && dash(b));
}

class Setter {
public:
    Setter(std::string_view utf8, float width, const MeasureText& measure) : width_(width), measure_(measure) {
        cps_ = decode(utf8, set_.invalidBytes);
        brk_ = breaksOf(cps_);
    }

    LineSet run() {
        std::size_t start = 0;
        for (std::size_t i = 0; i < cps_.size(); ++i)
            if (brk_[i] == LINEBREAK_MUSTBREAK) {
                paragraph(start, i + 1);
                start = i + 1;
            }
        if (start < cps_.size()) paragraph(start, cps_.size());
        // A text ending in a line break ends there, with no empty line after it.
        return std::move(set_);
    }

private:
    std::string text(std::size_t a, std::size_t b) const {
        while (b > a && (isLineBreak(cps_[b - 1]) || isSpace(cps_[b - 1]) || isInvisible(cps_[b - 1]))) --b;
        std::string out;
        for (std::size_t i = a; i < b; ++i)
            if (!isInvisible(cps_[i])) appendUtf8(cps_[i], out);
        return out;
    }
    float measure(std::size_t a, std::size_t b) const {
        const std::string t = text(a, b);
        return t.empty() ? 0.0f : measure_(t);
    }
    bool fits(std::size_t a, std::size_t b) const { return measure(a, b) <= width_; }

    void emit(std::size_t a, std::size_t b, bool forced, bool first) {
        SetLine line{text(a, b), 0, forced, first};
        line.width = line.text.empty() ? 0.0f : measure_(line.text);
        if (line.width > width_) set_.overflow = true;
        set_.lines.push_back(std::move(line));
        ends_.push_back(b);
    }

    // [a, b) ends with a mandatory break or the text's end.
    void paragraph(std::size_t a, std::size_t b) {
        const std::size_t firstLine = set_.lines.size();
        std::size_t start = a, lastFit = a;
        std::size_t e = a;
        auto nextOpportunity = [&](std::size_t from) {
            std::size_t k = from;
            while (k < b && brk_[k] == LINEBREAK_NOBREAK) ++k;
            return std::min(k + 1, b);
        };
        while (start < b) {
            e = nextOpportunity(std::max(e, start));
            if (fits(start, e)) {
                lastFit = e;
                if (e >= b) break;
                continue;
            }
            if (lastFit > start) {
                const std::size_t cut = phraseCut(start, lastFit);
                emit(start, cut, false, set_.lines.size() == firstLine);
                start = lastFit = cut;
                e = start;
                continue;
            }
            // One run wider than the box (a long Latin word, a joined phrase): as many
            // characters as fit, at least one, cut at the latest place where the rules
            // still hold, if there is one.
            std::size_t k = start + 1;
            while (k < e && fits(start, k + 1)) ++k;
            for (std::size_t back = k; back > start; --back)
                if (cutKeepsRules(start, back, b)) {
                    k = back;
                    break;
                }
            emit(start, k, true, set_.lines.size() == firstLine);
            start = lastFit = k;
            e = start;
        }
        if (start < b || set_.lines.size() == firstLine) emit(start, b, false, set_.lines.size() == firstLine);
        balance(firstLine);
    }

    // Whether cutting [start, b) before cps_[k] keeps the rules, judged on the visible
    // characters on either side (past the joiners, which are not drawn).
    bool cutKeepsRules(std::size_t start, std::size_t k, std::size_t b) const {
        std::size_t p = k;
        while (p > start && isInvisible(cps_[p - 1])) --p;
        if (p == start) return false;
        std::size_t n = k;
        while (n < b && isInvisible(cps_[n])) ++n;
        if (n == b) return true;
        const utf32_t before = cps_[p - 1], after = cps_[n];
        if (noStart(after) || noEnd(before) || doubledMark(before, after)) return false;
        // Nor inside what is drawn as one character: a base and its marks, an emoji
        // sequence, the two halves of a flag.
        const LineBreakClass a = classOf(before), c = classOf(after);
        if (c == LBP_CM || c == LBP_ZWJ || c == LBP_EM || a == LBP_ZWJ) return false;
        if (a == LBP_RI && c == LBP_RI) {
            std::size_t halves = 0;
            for (std::size_t i = p; i > 0 && classOf(cps_[i - 1]) == LBP_RI; --i) ++halves;
            if (halves % 2 == 1) return false;
        }
        return true;
    }

    // A last line of a few characters reads as a remnant: move the break before it
    // earlier, to where the two lines are the most even, when both still fit.
    void balance(std::size_t firstLine) {
        const std::size_t n = set_.lines.size();
        if (n < firstLine + 2) return;
        SetLine& last = set_.lines[n - 1];
        SetLine& prev = set_.lines[n - 2];
        if (prev.forced || last.forced) return;
        std::size_t visible = 0;
        for (unsigned char c : last.text) visible += (c & 0xC0) != 0x80;
        if (visible > 3 && last.width >= width_ * 0.25f) return;
        const std::size_t a = lineStart(n - 2);
        const std::size_t end = ends_[n - 1], cut = ends_[n - 2];
        // A break inside a word (between kanji and their kana, within a katakana word)
        // costs as much as four more characters on the longer line.
        const float penalty = 4.0f * measure(a, end) / static_cast<float>(std::max<std::size_t>(end - a, 1));
        std::size_t best = cut;
        float bestCost = 0;
        // From the latest break back, so that of two even splits the first line keeps more.
        for (std::size_t k = cut - 1; k-- > a;) {
            if (brk_[k] != LINEBREAK_ALLOWBREAK) continue;
            const float w2 = measure(k + 1, end);
            if (w2 > width_) continue;
            const float w1 = measure(a, k + 1);
            if (w1 > width_) continue;
            const float cost = std::max(w1, w2) + (phraseBreak(k) ? 0.0f : penalty);
            if (best == cut || cost < bestCost) best = k + 1, bestCost = cost;
        }
        if (best == cut) return;
        const bool first = prev.startsParagraph;
        set_.lines.resize(n - 2);
        ends_.resize(n - 2);
        emit(a, best, false, first);
        emit(best, end, false, false);
    }
    // A full line that would end inside a word ends instead at the last phrase break
    // in its last 30 %: ragged lines read better than split words.
    std::size_t phraseCut(std::size_t start, std::size_t end) const {
        if (end >= cps_.size() || phraseBreak(end - 1)) return end;
        const float least = measure(start, end) * kPhraseShare;
        for (std::size_t k = end - 1; k-- > start;) {
            if (brk_[k] != LINEBREAK_ALLOWBREAK) continue;
            if (measure(start, k + 1) < least) break;
            if (phraseBreak(k)) return k + 1;
        }
        return end;
    }
    static constexpr float kPhraseShare = 0.7f;

    // Whether a break after cps_[k] likely falls between phrases: after a space or a
    // stop, before an opening bracket, into or out of a katakana word or Latin, or after
    // a particle followed by kanji ("すると|組み合わせ", not "組み|合わせ").
    bool phraseBreak(std::size_t k) const {
        const utf32_t a = cps_[k], b = cps_[k + 1];
        if (isSpace(a) || isLineBreak(b)) return true;
        switch (classOf(a)) {
            case LBP_CL: case LBP_CP: case LBP_EX: return true;
            default: break;
        }
        if (classOf(b) == LBP_OP) return true;
        const auto hiragana = [](utf32_t c) { return c >= 0x3041 && c <= 0x309F; };
        const auto katakana = [](utf32_t c) { return c >= 0x30A1 && c <= 0x30FF; };
        const auto latin = [](utf32_t c) { return c < 0x2000; };
        if (katakana(a) != katakana(b) && !hiragana(b)) return true;
        if (latin(a) != latin(b)) return true;
        // A particle ends the word before it: を always; the others after kanji or
        // katakana ("箱は|テープ", "物が|ならんで"), or before them ("すると|組み").
        // After a stop or a space it starts a word instead ("、もう一度").
        if (a == U'を') return true;
        static constexpr std::u32string_view kParticles = U"はがにでともへやのて";
        if (kParticles.find(static_cast<char32_t>(a)) == std::u32string_view::npos) return false;
        if (k == 0) return false;
        const utf32_t before = cps_[k - 1];
        if (!endsWord(before)) return false;
        return !hiragana(b) || (!hiragana(before) && !latin(before));
    }
    std::size_t lineStart(std::size_t line) const { return line == 0 ? 0 : ends_[line - 1]; }

    float width_;
    const MeasureText& measure_;
    std::vector<utf32_t> cps_;
    std::vector<char> brk_;
    std::vector<std::size_t> ends_;  // code point index after each line
    LineSet set_;
};

}  // namespace

bool LineSet::forced() const {
    return std::any_of(lines.begin(), lines.end(), [](const SetLine& l) { return l.forced; });
}

LineSet setLines(std::string_view utf8, float width, const MeasureText& measure) {
    if (utf8.empty() || !measure) return {};
    return Setter(utf8, std::max(width, 0.0f), measure).run();
}

void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<BreakAfter> lineBreaks(std::u32string_view text) {
    const std::vector<char> brk = breaksOf(std::vector<utf32_t>(text.begin(), text.end()));
    std::vector<BreakAfter> out(brk.size());
    std::transform(brk.begin(), brk.end(), out.begin(), [](char b) {
        switch (b) {
            case LINEBREAK_MUSTBREAK: return BreakAfter::Must;
            case LINEBREAK_NOBREAK: return BreakAfter::Never;
            default: return BreakAfter::Allow;  // also the text's end
        }
    });
    return out;
}

int ruleBreakingLine(const LineSet& set) {
    for (std::size_t i = 0; i < set.lines.size(); ++i) {
        std::size_t invalid = 0;
        const std::vector<utf32_t> cps = decode(set.lines[i].text, invalid);
        if (cps.empty()) continue;
        if (!set.lines[i].startsParagraph && noStart(cps.front())) return static_cast<int>(i);
        const bool paragraphEnds = i + 1 == set.lines.size() || set.lines[i + 1].startsParagraph;
        if (paragraphEnds) continue;
        if (noEnd(cps.back())) return static_cast<int>(i);
        const std::vector<utf32_t> next = decode(set.lines[i + 1].text, invalid);
        if (!next.empty() && doubledMark(cps.back(), next.front())) return static_cast<int>(i);
    }
    return -1;
}

float TextMetrics::linePitch(float pixelSize, float fontLineSkip) {
    return std::max(fontLineSkip, pixelSize * kLineSpacing);
}

float TextMetrics::blockHeight(std::size_t lines, float pitch, float fontHeight) {
    if (lines == 0) return 0.0f;
    return static_cast<float>(lines - 1) * pitch + fontHeight;
}

}  // namespace engine
