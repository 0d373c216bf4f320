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

// Lines joined by " / ", which reads well in a failure message.
std::string Joined(const L& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? " / " : "") + lines[i];
  return out;
}

TEST(TextLayoutTest, BreaksAsEachLanguageWants) {
  struct Case {
    const char* what;
    std::string text;
    int width;
    L lines;
  };
  const Case cases[] = {
      {"English between words", "the quick brown fox", 100, {"the quick", "brown fox"}},
      {"a word wider than the line is cut, evenly",
       "supercalifragilistic",
       80,
       {"superca", "lifragi", "listic"}},
      {"Japanese between characters, evenly", "あいうえおかきくけこ", 40, {"あいうえ", "おかき", "くけこ"}},
      {"words stay whole, no kana alone on the last line", "硫酸カルシウム", 60, {"硫酸", "カルシウム"}},
      {"nor two", "酸化アルミニウム", 70, {"酸化", "アルミニウム"}},
      {"a word too wide for the line is cut, and none is left alone",
       "過マンガン酸カリウム",
       40,
       {"過マンガ", "ン酸カ", "リウム"}},
      {"a kanji keeps its kana ending", "正しい答えを選んでな", 50, {"正しい答え", "を選んでな"}},
      {"a full stop never starts a line", "あいうえお。かきく", 50, {"あいうえ", "お。かきく"}},
      {"nor a comma, a bang or a closing bracket",
       "「ほんま」やで、ほんま！",
       40,
       {"「ほん", "ま」や", "で、", "ほんま！"}},
      {"an opening bracket never ends a line", "あいう「えお」", 40, {"あいう", "「えお」"}},
      {"Japanese and English mixed", "水はH₂Oです", 50, {"水はH₂O", "です"}},
      {"line feeds always break", "ab\ncd", 100, {"ab", "cd"}},
      {"U+200B breaks and is dropped", "aaaa\u200Bbbbb", 60, {"aaaa", "bbbb"}},
      {"no wrapping keeps one line", "the quick brown fox", 50, {"the quick brown fox"}},
  };
  for (const Case& c : cases) {
    bool wrap = std::string(c.what) != "no wrapping keeps one line";
    std::string got = Joined(Lines(c.text, c.width, wrap)), want = Joined(c.lines);
    EXPECT_TRUE(got == want) << c.what << ": " << got << " (want " << want << ")";
  }
}

TEST(TextLayoutTest, JapaneseMarksStayOffLineStartsAtEveryWidth) {
  const std::string marks[] = {"。", "、", "！", "？", "」", "）", "ー", "っ", "ゃ", "ッ", "ャ", "ョ", "ェ"};
  const std::string sentences[] = {
      "ほんまに、ええ天気やなあ。アイス食べたいわ！ほな行こか？",
      "「水素」（すいそ）は一番かるい元素やで。覚えときや！",
      "ナトリウムはNa、カリウムはK。ちっちゃいっしょ？",
      "チョコレートアイスクリームとシャーベット、どっちにする？",
      "フェノールフタレインはアルカリ性で赤くなるんやで。",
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
    for (int width : {1, 4, 9})
      EXPECT_EQ(Joined(Lines(c.text, width)), Joined(c.lines)) << c.text << " at " << width;
}

TEST(TextLayoutTest, WrappedAnswersHaveEvenLinesAndNoneOfOneOrTwoGlyphs) {
  const std::string answers[] = {"硫酸カルシウム",       "酸化アルミニウム", "炭酸水素ナトリウム",
                                 "過マンガン酸カリウム", "二酸化炭素",       "水酸化カルシウム",
                                 "Calcium sulfate",      "Aluminium oxide",  "Sodium hydrogen carbonate"};
  for (const auto& a : answers) {
    int glyphs = Measure(a) / 10;
    // English breaks between words; a word wider than the line is cut wherever it must be.
    int longestWord = 0;
    for (size_t from = 0; from <= a.size();) {
      size_t space = std::min(a.find(' ', from), a.size());
      longestWord = std::max(longestWord, Measure(a.substr(from, space - from)));
      from = space + 1;
    }
    if (a.find(' ') == std::string::npos) longestWord = 30;
    for (int width = std::max(30, longestWord); width < glyphs * 10; width += 10) {
      auto lines = Lines(a, width);
      // Three glyphs a line cannot always be had (seven glyphs on lines of three).
      if (lines.size() < 2 || glyphs < 3 * static_cast<int>(lines.size())) continue;
      size_t shortest = 1000, longest = 0;
      for (auto& l : lines) {
        shortest = std::min<size_t>(shortest, Measure(l) / 10);
        longest = std::max<size_t>(longest, Measure(l) / 10);
        EXPECT_LE(Measure(l), width + 10) << a << " at " << width << ": " << Joined(lines);
      }
      // A line of two glyphs only as a whole word (硫酸 / カルシウム), never a piece cut from one.
      EXPECT_GE(shortest, TextLayout::Wrap(a, width, true, Measure).cutsWord ? 3u : 2u)
          << a << " at " << width << ": " << Joined(lines);
      // As many lines as the width needs, no more.
      EXPECT_LE(lines.size(), static_cast<size_t>((glyphs * 10 + width - 1) / width + 1))
          << a << " at " << width << ": " << Joined(lines);
    }
  }
}

}  // namespace
