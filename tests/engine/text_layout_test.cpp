// Line setting: where lines break at a given width, with a fake font in which every
// character is 10 pixels wide, for each Japanese rule, mixed and Latin text, the
// no-break marker, runs cut where they must, the balanced last lines and bad input;
// real hint sentences at many widths never break against the rules; lines prefer to
// end between phrases. Unicode's LineBreakTest.txt runs through the breaker (it agrees
// with the line-breaking library wherever the Japanese tailoring does not apply), and
// no character, nor any pair or triple of break classes, reaches an assert of the
// library.
#include <gtest/gtest.h>
#include <linebreak.h>
extern "C" {
#include <linebreakdef.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/text_layout.h"

using engine::LineSet;
using engine::setLines;

namespace {

// Ten pixels a code point.
float fixedWidth(std::string_view s) {
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return n;
}

std::vector<std::string> texts(const LineSet& set) {
    std::vector<std::string> out;
    for (const auto& l : set.lines) out.push_back(l.text);
    return out;
}

using Lines = std::vector<std::string>;

// Joins every two characters with U+2060, as the content does for a run that must stay
// on one line: wider than the box, it can only be cut.
std::string joined(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (i > 0 && (c & 0xC0) != 0x80) out += "\u2060";
        out += s[i];
    }
    return out;
}

std::string utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) engine::appendUtf8(c, out);
    return out;
}

// One case of Unicode's LineBreakTest.txt: the text and, after each code point,
// whether a line may end there.
struct BreakCase {
    unsigned line = 0;
    std::u32string text;
    std::vector<bool> breakAfter;
};

std::vector<BreakCase> readLineBreakTest() {
    std::ifstream in(ESCAPE_UNIBREAK_SRC "/LineBreakTest.txt");
    std::vector<BreakCase> cases;
    std::string row;
    for (unsigned number = 1; std::getline(in, row); ++number) {
        row = row.substr(0, row.find('#'));
        std::istringstream tokens(row);
        BreakCase c{number, {}, {}};
        std::string t;
        tokens >> t;  // the start of the text, always a break
        while (tokens >> t) {
            if (t == "\u00F7" || t == "\u00D7")
                c.breakAfter.push_back(t == "\u00F7");
            else
                c.text += static_cast<char32_t>(std::stoul(t, nullptr, 16));
        }
        if (!c.text.empty()) cases.push_back(std::move(c));
    }
    return cases;
}

// The lines the library's own test leaves out, where it knowingly departs from the data
// (listed in its test_skips.h).
std::set<unsigned> librarySkips() {
    std::ifstream in(ESCAPE_UNIBREAK_SRC "/test_skips.h");
    std::set<unsigned> skips;
    std::string row;
    bool inLine = false;
    while (std::getline(in, row)) {
        if (row.find("testSkipsLine[]") != std::string::npos) inLine = true;
        else if (inLine && row.find("};") != std::string::npos) break;
        else if (inLine)
            if (const auto n = std::strtoul(row.c_str(), nullptr, 10); n != 0) skips.insert(static_cast<unsigned>(n));
    }
    return skips;
}

// The library's class of a character, as its own test reads the data (strict).
LineBreakClass libraryClass(char32_t c) {
    static const LineBreakContext context = [] {
        LineBreakContext ctx{};
        lb_init_break_context(&ctx, U'a', "-strict");
        return ctx;
    }();
    return lb_get_char_class(&context, c);
}

// Where the engine's Japanese tailoring applies: characters of ambiguous width (as
// ideographs), and the dash, tilde and quotes it gives a class of their own.
bool tailoredForJapanese(char32_t c) {
    static const std::set<char32_t> own = {0x2015, 0xFF5E, 0x2018, 0x2019, 0x201C, 0x201D};
    return libraryClass(c) == LBP_AI || own.contains(c);
}

}  // namespace

TEST(TextLayout, BreaksWhereJapaneseAndLatinTextMayBreak) {
    struct Case {
        const char* what;
        std::string text;
        int chars;  // the width, in characters
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"kana and ideographs break anywhere", "漢字かな漢字かな", 4, {"漢字かな", "漢字かな"}},
        {"no line starts with 。", "あいうえお。かき", 5, {"あいうえ", "お。かき"}},
        {"no line starts with 、", "あいうえお、かき", 5, {"あいうえ", "お、かき"}},
        {"no line starts with ？", "あいうえお？かき", 5, {"あいうえ", "お？かき"}},
        {"no line starts with ！", "あいうえお！かき", 5, {"あいうえ", "お！かき"}},
        {"no line starts with ．", "あいうえお．かき", 5, {"あいうえ", "お．かき"}},
        {"no line starts with ，", "あいうえお，かき", 5, {"あいうえ", "お，かき"}},
        {"no line starts with a closing bracket", "あいうえお」かき", 5, {"あいうえ", "お」かき"}},
        {"no line ends with an opening bracket", "あいうえ「おかき", 5, {"あいうえ", "「おかき"}},
        {"no line starts with a small kana", "あいうえおっとか", 5, {"あいうえ", "おっとか"}},
        {"no line starts with ー", "あいうえコーヒーです", 5, {"あいうえ", "コーヒー", "です"}},
        {"no line starts with an iteration mark", "あいうえ人々です", 5, {"あいうえ", "人々です"}},
        {"stops stay with the word before a closing bracket", "かべに「735」と出ます。", 6, {"かべに", "「735」と", "出ます。"}},
        {"Latin breaks at spaces, trailing spaces dropped", "abc def ghi jkl", 7, {"abc def", "ghi jkl"}},
        {"Latin and kana break between each other", "ABCのDEFです", 4, {"ABCの", "DEF", "です"}},
        {"a long Latin word is cut where it must", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a line break in the text ends a line", "あい\nうえ", 10, {"あい", "うえ"}},
        {"an empty line between paragraphs stays", "あ\n\nい", 10, {"あ", "", "い"}},
        {"the word joiner keeps its run on one line", "あいう →\u2060 \u2060イ\u2060ヌ", 6, {"あいう", "→ イヌ"}},
        {"a short remnant balances the last two lines", "あいうえおかきくけこさ", 10, {"あいうえおか", "きくけこさ"}},
        {"a full line ends at a phrase break near its end, not inside a word", "コインは部屋のあちこちで見つかります。", 17,
         {"コインは部屋のあちこちで", "見つかります。"}},
        {"balancing prefers a break after a particle", "タップすると組み合わせます", 12, {"タップすると", "組み合わせます"}},
        {"a last line long enough stays", "あいうえおかきくけこさしすせ", 10, {"あいうえおかきくけこ", "さしすせ"}},
        {"empty text has no lines", "", 10, {}},
        {"―― is one mark", "あいうえ――おかきく", 5, {"あいうえ", "――お", "かきく"}},
        {"…… is one mark", "あいうえ……おか", 5, {"あいう", "え……おか"}},
        {"no line starts with ～", "あいうえ～おかきく", 4, {"あいう", "え～お", "かきく"}},
        {"no line starts with 〜", "あいうえ〜おかきく", 4, {"あいう", "え〜お", "かきく"}},
        {"no line starts with ー after an ideographic space", "あいうえ\u3000ーかきく", 5, {"あいう", "え\u3000ー", "かきく"}},
        {"no line starts with a small kana after an ideographic space", "あいうえ\u3000ッかきく", 5, {"あいう", "え\u3000ッ", "かきく"}},
        {"no line starts with ー after a tab", "あいうえ\tーかきく", 5, {"あいう", "え\tー", "かきく"}},
        {"a flag is one picture; flags break between each other", "\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8\U0001F1EB\U0001F1F7", 3,
         {"\U0001F1EF\U0001F1F5", "\U0001F1FA\U0001F1F8", "\U0001F1EB\U0001F1F7"}},
        {"a flag in Japanese text", "旗は\U0001F1EF\U0001F1F5です", 4, {"旗は", "\U0001F1EF\U0001F1F5です"}},
        // A joined run wider than the box is cut where the rules still hold: the next
        // visible character may start a line, the last may end one, and a doubled mark
        // stays whole.
        {"a cut run leaves no 。 to start a line", joined("あいうえお。"), 5, {"あいうえ", "お。"}},
        {"a cut run leaves no ・ to start a line", joined("あいうえお・か"), 5, {"あいうえ", "お・か"}},
        {"a cut run leaves no small kana or 。 to start a line", joined("しましょう。"), 5, {"しましょ", "う。"}},
        {"a cut run does not end a line with （", joined("あいうえ（おか）"), 5, {"あいうえ", "（おか）"}},
        {"a cut run does not end a line with “", joined("あいうえ“おか”"), 5, {"あいうえ", "“おか”"}},
        {"a cut run keeps …… whole", joined("あいうえ……か"), 5, {"あいうえ", "……か"}},
        {"a cut run keeps ―― whole", joined("あいうえ――か"), 5, {"あいうえ", "――か"}},
    };
    for (const Case& c : cases) {
        const LineSet set = setLines(c.text, static_cast<float>(c.chars) * 10.0f, fixedWidth);
        EXPECT_EQ(texts(set), c.lines) << c.what;
        EXPECT_EQ(engine::ruleBreakingLine(set), -1) << c.what;
    }
}

TEST(TextLayout, ReportsWhatCannotBeSetByTheRules) {
    // Only stops: no break is allowed, so the run is cut, and the cut breaks the rules.
    const LineSet stops = setLines("。。。。。。", 40.0f, fixedWidth);
    EXPECT_EQ(texts(stops), (Lines{"。。。。", "。。"}));
    EXPECT_TRUE(stops.forced());
    EXPECT_EQ(engine::ruleBreakingLine(stops), 1);
    // Lines set elsewhere (by hand, or by another program) are judged alike.
    const struct {
        const char* what;
        Lines lines;
        int bad;
    } judged[] = {
        {"a line starts with ～", {"あいう", "～えお"}, 1},
        {"a line ends with “", {"あいう“", "えお”"}, 0},
        {"a line ends with ‘", {"あいう‘", "えお’"}, 0},
        {"a line starts with ”", {"あいう", "”えお"}, 1},
        {"…… is split", {"あいう…", "…えお"}, 0},
        {"―― is split", {"あいう―", "―えお"}, 0},
        {"―— is split", {"あいう―", "—えお"}, 0},
        {"a ー after an ideographic space", {"あい\u3000", "ーえお"}, 1},
        {"…… whole, then …", {"あいう……", "え…"}, -1},
        {"a paragraph may start with anything", {"あいう“"}, -1},
    };
    for (const auto& j : judged) {
        LineSet set;
        for (const std::string& l : j.lines) set.lines.push_back({l, fixedWidth(l), false, set.lines.empty()});
        EXPECT_EQ(engine::ruleBreakingLine(set), j.bad) << j.what;
    }
    // A box narrower than one character: each line holds one and overflows.
    const LineSet narrow = setLines("あい", 5.0f, fixedWidth);
    EXPECT_EQ(texts(narrow), (Lines{"あ", "い"}));
    EXPECT_TRUE(narrow.overflow);
}

// A particle is a word's ending: 「も」 or 「と」 after a comma starts a word, and a full
// line does not end between it and the rest of that word.
TEST(TextLayout, AParticleEndsAWordButNotAfterAComma) {
    const char* sentences[] = {
        "カギを選んで、もう一度タップしましょう。",
        "ネコを見て、もう一つの箱を開けましょう。",
        "引き出しを開けて、となりの箱も見ましょう。",
    };
    for (const char* s : sentences)
        for (int chars = 4; chars <= 20; ++chars) {
            const LineSet set = setLines(s, static_cast<float>(chars) * 10.0f, fixedWidth);
            for (std::size_t i = 0; i + 1 < set.lines.size(); ++i) {
                const std::string& l = set.lines[i].text;
                EXPECT_FALSE(l.ends_with("、も") || l.ends_with("、と")) << s << " at " << chars << ": " << l;
            }
        }
}

TEST(TextLayout, UnicodeLineBreakTestBreaksAsTheLibraryWhereNotTailored) {
    const std::vector<BreakCase> cases = readLineBreakTest();
    const std::set<unsigned> skips = librarySkips();
    ASSERT_GT(cases.size(), 7000u);
    ASSERT_FALSE(skips.empty());
    std::size_t tailored = 0, agree = 0, agreeUntailored = 0, libraryAgrees = 0;
    for (const BreakCase& c : cases) {
        ASSERT_EQ(c.breakAfter.size(), c.text.size()) << "line " << c.line;
        const std::vector<engine::BreakAfter> engine = engine::lineBreaks(c.text);
        ASSERT_EQ(engine.size(), c.text.size()) << "line " << c.line;
        // Set into lines, narrow and wide, it comes out whole.
        const std::string text = utf8(c.text);
        for (float width : {10.0f, 30.0f, 1000.0f}) {
            const LineSet set = setLines(text, width, fixedWidth);
            EXPECT_FALSE(set.lines.empty()) << "line " << c.line;
            EXPECT_EQ(set.invalidBytes, 0u) << "line " << c.line;
        }
        bool same = true;
        for (std::size_t i = 0; i + 1 < c.text.size(); ++i) same = same && (engine[i] != engine::BreakAfter::Never) == c.breakAfter[i];
        agree += same;
        if (std::any_of(c.text.begin(), c.text.end(), tailoredForJapanese)) {
            ++tailored;
            continue;
        }
        agreeUntailored += same;
        std::vector<char> library(c.text.size());
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(c.text.data()), c.text.size(), "-strict", library.data());
        bool libraryRight = true;
        for (std::size_t i = 0; i + 1 < c.text.size(); ++i) {
            const bool theirs = library[i] != LINEBREAK_NOBREAK;
            EXPECT_EQ(engine[i] != engine::BreakAfter::Never, theirs) << "line " << c.line << " after code point " << i;
            libraryRight = libraryRight && theirs == c.breakAfter[i];
        }
        libraryAgrees += libraryRight;
        // Where the data is not met, the library's own test knows it.
        if (!same) {
            EXPECT_TRUE(skips.contains(c.line)) << "line " << c.line << " departs from the data";
        }
    }
    std::printf("LineBreakTest.txt: %zu cases, the engine meets %zu; %zu hold tailored characters; of the other %zu "
                "the engine meets %zu, the library %zu, and its own test skips %zu lines\n",
                cases.size(), agree, tailored, cases.size() - tailored, agreeUntailored, libraryAgrees, skips.size());
}

// The library asserts on what it does not expect (an older release on each flag): no
// character, sequence of break classes or value beyond Unicode gets there.
TEST(TextLayout, NoTextReachesAnAssertOfTheLineBreakingLibrary) {
    std::u32string run;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        run += c;
        if (run.size() == 4096 || c == 0x10FFFF) {
            EXPECT_EQ(engine::lineBreaks(run).size(), run.size());
            run.clear();
        }
    }
    // Every triple of break classes, each by the first character of the class.
    std::map<LineBreakClass, char32_t> first;
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) first.emplace(libraryClass(c), c);
    std::vector<char32_t> each;
    for (const auto& [cls, c] : first) each.push_back(c);
    ASSERT_GT(each.size(), 40u);
    std::size_t triples = 0;
    for (char32_t a : each)
        for (char32_t b : each)
            for (char32_t c : each) triples += engine::lineBreaks(std::u32string{a, b, c}).size() == 3;
    EXPECT_EQ(triples, each.size() * each.size() * each.size());
    // Values that are no scalar value count as U+FFFD, to the text's end.
    const std::u32string bad{U'a', static_cast<char32_t>(0xFFFFFFFF), U' ', U'b', static_cast<char32_t>(0xD800), U' ', U'c'};
    EXPECT_EQ(engine::lineBreaks(bad), engine::lineBreaks(U"a\uFFFD b\uFFFD c"));
}

TEST(TextLayout, InvalidUtf8IsReplacedNotFatal) {
    const struct {
        std::string text;
        std::size_t invalid;
        Lines lines;
    } cases[] = {
        {"あ\xFFい", 1, {"あ\uFFFDい"}},
        {"あ\xE3\x81", 2, {"あ\uFFFD\uFFFD"}},          // cut short at the end
        {"\xC0\xAF", 2, {"\uFFFD\uFFFD"}},              // overlong
        {"\xED\xA0\x80z", 3, {"\uFFFD\uFFFD\uFFFDz"}},  // a surrogate
        {std::string("a\0b", 3), 0, {"ab"}},
        {"a\uFFFFb", 0, {"a\uFFFDb"}},  // the line-breaking library's end mark
    };
    for (const auto& c : cases) {
        const LineSet set = setLines(c.text, 100.0f, fixedWidth);
        EXPECT_EQ(set.invalidBytes, c.invalid) << c.text;
        EXPECT_EQ(texts(set), c.lines) << c.text;
    }
}

TEST(TextLayout, HintSentencesNeverBreakAgainstTheRulesAtAnyWidth) {
    const char* sentences[] = {
        "ランプのくさりを引くと、かべに「735」と出ます。\n引き出しのカギは 7・3・5 です。",
        "持ち物を選んでからもう一度タップすると大きく見られます。そこでもう一つをタップすると組み合わせられます。",
        "ノートのページには △ ○ ☆ と書かれています。\n左から △・○・☆ にしましょう。",
        "ネコが好きな食べ物を持っていませんか？",
        "広告の読み込みに失敗しました。\nネットワークに接続されていません。",
    };
    for (const char* s : sentences)
        for (int chars = 6; chars <= 30; ++chars) {  // 「735」 is five wide
            const LineSet set = setLines(s, static_cast<float>(chars) * 10.0f, fixedWidth);
            EXPECT_FALSE(set.forced()) << s << " at " << chars;
            EXPECT_EQ(engine::ruleBreakingLine(set), -1) << s << " at " << chars;
            for (const auto& l : set.lines) EXPECT_LE(l.width, static_cast<float>(chars) * 10.0f) << l.text;
        }
}
