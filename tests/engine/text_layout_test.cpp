// Line setting: where lines break at a given width, with a fake font in which every
// character is 10 pixels wide, for each Japanese rule, mixed and Latin text, the
// no-break marker, the balanced last lines and bad input; and real hint sentences at
// many widths never break against the rules. Lines prefer to end between phrases.
#include <gtest/gtest.h>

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
    // A box narrower than one character: each line holds one and overflows.
    const LineSet narrow = setLines("あい", 5.0f, fixedWidth);
    EXPECT_EQ(texts(narrow), (Lines{"あ", "い"}));
    EXPECT_TRUE(narrow.overflow);
}

// A particle is a word's ending: 「も」 or 「と」 after a comma starts a word, and a full
// line does not end between it and the rest of that word.
TEST(TextLayout, APhraseBreakFollowsAParticleNotACommaAndAKana) {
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
