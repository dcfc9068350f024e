#include "engine/ui/text_layout.h"

#include <linebreak.h>
#include <linebreakdef.h>

#include <algorithm>
#include <mutex>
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
        // A NUL would end the text for the font library; U+FFFF (a noncharacter) is
        // the line-breaking library's end-of-text mark, and it asserts on one inside.
        if (cp == 0xFFFF) cp = kReplacement;
        if (cp != 0) out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void encode(utf32_t cp, std::string& out) {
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

// The character's line-breaking class from the library's own tables. Releases up to
// 4 keep one table of sorted ranges; later ones (the web build's) a direct table of
// the first plane and sorted ranges for the rest.
LineBreakClass classOf(utf32_t cp) {
#if defined(UNIBREAK_VERSION) && UNIBREAK_VERSION >= 0x0500
    if (cp < 0x10000) return static_cast<LineBreakClass>(lb_prop_bmp[cp]);
    const std::size_t count = lb_prop_supplementary_len - 1;  // its last entry ends the table
    const LineBreakProperties* first = lb_prop_supplementary;
#else
    static const std::size_t count = [] {
        std::size_t n = 0;
        while (lb_prop_default[n].start != 0xFFFFFFFF) ++n;
        return n;
    }();
    const LineBreakProperties* first = lb_prop_default;
#endif
    const LineBreakProperties* last = first + count;
    const auto* it = std::upper_bound(first, last, cp, [](utf32_t c, const LineBreakProperties& p) { return c < p.start; });
    if (it == first) return LBP_XX;
    --it;
    return cp <= it->end ? it->prop : LBP_XX;
}

bool isSpace(utf32_t cp) { return cp == 0x20 || cp == 0x3000 || cp == '\t'; }
bool isLineBreak(utf32_t cp) { return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029; }
// Takes no room and is not drawn.
bool isInvisible(utf32_t cp) { return cp == kWordJoiner || cp == 0x200B || cp == 0xFEFF; }

// Characters that may not start a line: closing brackets, stops, exclamation and
// question marks, small kana, the long-vowel mark, iteration marks.
bool noStart(utf32_t cp) {
    switch (classOf(cp)) {
        case LBP_CL: case LBP_CP: case LBP_EX: case LBP_NS: case LBP_CJ: case LBP_IS:
            return true;
        default:
            return false;
    }
}
bool noEnd(utf32_t cp) { return classOf(cp) == LBP_OP; }

class Setter {
public:
    Setter(std::string_view utf8, float width, const MeasureText& measure) : width_(width), measure_(measure) {
        cps_ = decode(utf8, set_.invalidBytes);
        static std::once_flag once;
        std::call_once(once, init_linebreak);
        brk_.assign(cps_.size(), LINEBREAK_NOBREAK);
        if (!cps_.empty()) set_linebreaks_utf32(cps_.data(), cps_.size(), "ja", brk_.data());
        // Strict Japanese breaking: small kana and the long-vowel mark (class CJ) are
        // non-starters, where the library's default lets a line start with them. A
        // break after spaces stays.
        for (std::size_t i = 1; i < cps_.size(); ++i)
            if (brk_[i - 1] == LINEBREAK_ALLOWBREAK && classOf(cps_[i]) == LBP_CJ && !isSpace(cps_[i - 1]))
                brk_[i - 1] = LINEBREAK_NOBREAK;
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
            if (!isInvisible(cps_[i])) encode(cps_[i], out);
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
            // One run wider than the box (a long Latin word): as many characters as fit,
            // at least one, not leaving a non-starter at the next line's head if avoidable.
            std::size_t k = start + 1;
            while (k < e && fits(start, k + 1)) ++k;
            std::size_t back = k;
            while (back > start + 1 && noStart(cps_[back])) --back;
            if (!noStart(cps_[back])) k = back;
            emit(start, k, true, set_.lines.size() == firstLine);
            start = lastFit = k;
            e = start;
        }
        if (start < b || set_.lines.size() == firstLine) emit(start, b, false, set_.lines.size() == firstLine);
        balance(firstLine);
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
        // A particle: を always; the others after kanji or katakana ("箱は|テープ",
        // "物が|ならんで"), or before them ("すると|組み").
        if (a == U'を') return true;
        static constexpr std::u32string_view kParticles = U"はがにでともへやのて";
        if (kParticles.find(static_cast<char32_t>(a)) == std::u32string_view::npos) return false;
        return !hiragana(b) || (k > 0 && !hiragana(cps_[k - 1]) && !latin(cps_[k - 1]));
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

int ruleBreakingLine(const LineSet& set) {
    for (std::size_t i = 0; i < set.lines.size(); ++i) {
        std::size_t invalid = 0;
        const std::vector<utf32_t> cps = decode(set.lines[i].text, invalid);
        if (cps.empty()) continue;
        if (!set.lines[i].startsParagraph && noStart(cps.front())) return static_cast<int>(i);
        const bool paragraphEnds = i + 1 == set.lines.size() || set.lines[i + 1].startsParagraph;
        if (!paragraphEnds && noEnd(cps.back())) return static_cast<int>(i);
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
