#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextLayout.h"

using platform::TextLayout;

namespace {

// Every character 10 pixels wide: widths below are in characters times ten.
int Measure(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n * 10;
}

std::vector<std::string> Lines(const std::string& text, int width, bool wrap = true) {
  return TextLayout::Lines(text, width, wrap, Measure);
}

using L = std::vector<std::string>;

TEST(TextLayoutTest, BreaksAsEachLanguageWants) {
  struct Case {
    const char* what;
    std::string text;
    int width;
    L lines;
  };
  const Case cases[] = {
      {"English between words", "the quick brown fox", 100, {"the quick", "brown fox"}},
      {"a word wider than the line is cut", "supercalifragilistic", 80, {"supercal", "ifragili", "stic"}},
      {"Japanese between characters", "あいうえおかきくけこ", 40, {"あいうえ", "おかきく", "けこ"}},
      {"a full stop never starts a line", "あいうえお。かきく", 50, {"あいうえ", "お。かきく"}},
      {"nor a comma, a bang or a closing bracket",
       "「ほんま」やで、ほんま！",
       40,
       {"「ほん", "ま」や", "で、ほん", "ま！"}},
      {"an opening bracket never ends a line", "あいう「えお」", 40, {"あいう", "「えお」"}},
      {"Japanese and English mixed", "水はH₂Oです", 50, {"水はH₂O", "です"}},
      {"line feeds always break", "ab\ncd", 100, {"ab", "cd"}},
      {"U+200B breaks and is dropped", "aaaa\u200Bbbbb", 60, {"aaaa", "bbbb"}},
      {"no wrapping keeps one line", "the quick brown fox", 50, {"the quick brown fox"}},
  };
  for (const Case& c : cases) {
    bool wrap = std::string(c.what) != "no wrapping keeps one line";
    EXPECT_EQ(Lines(c.text, c.width, wrap), c.lines) << c.what;
  }
}

TEST(TextLayoutTest, JapaneseMarksStayOffLineStartsAtEveryWidth) {
  const std::string marks[] = {"。", "、", "！", "？", "」", "）", "ー", "っ", "ゃ"};
  const std::string sentences[] = {
      "ほんまに、ええ天気やなあ。アイス食べたいわ！ほな行こか？",
      "「水素」（すいそ）は一番かるい元素やで。覚えときや！",
      "ナトリウムはNa、カリウムはK。ちっちゃいっしょ？",
  };
  for (const auto& s : sentences)
    for (int width = 30; width <= 200; width += 10) {
      auto lines = Lines(s, width);
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        for (const auto& m : marks)
          EXPECT_NE(lines[i].rfind(m, 0), 0u)
              << "line " << i << " of \"" << s << "\" at " << width << ": " << lines[i];
        // A line may overrun only to keep a mark with its word, by one character.
        EXPECT_LE(Measure(lines[i]), width + 10) << lines[i];
      }
      EXPECT_EQ(joined, s) << "nothing lost at width " << width;
    }
}

TEST(TextLayoutTest, BoxesNarrowerThanOneGlyphKeepEveryGlyph) {
  // Each glyph is wider than the box, so every line holds one (or a mark hangs on its glyph).
  struct Case {
    std::string text;
    L lines;
  };
  const Case cases[] = {
      {"a", {"a"}},        {"ab", {"a", "b"}}, {"あ。", {"あ。"}},         {"。", {"。"}},
      {"a b", {"a", "b"}}, {"「あ", {"「あ"}}, {"ab\nc", {"a", "b", "c"}},
  };
  for (const Case& c : cases)
    for (int width : {1, 4, 9}) EXPECT_EQ(Lines(c.text, width), c.lines) << c.text << " at " << width;
}

}  // namespace
