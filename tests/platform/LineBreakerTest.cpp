#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/LineBreaker.h"
#include "platform/TextLayout.h"
#include "platform/WordLineBreaker.h"

using platform::LineBreaker;
using platform::TextLayout;

namespace {

using Kind = LineBreaker::Kind;

// The breakers that must keep the same rules: the desktop's ICU, and the browser's, which is given
// the same words by Intl.Segmenter as ICU's word iterator gives here.
struct Named {
  std::string name;
  std::unique_ptr<LineBreaker> breaker;
};
std::vector<Named> Breakers() {
  std::vector<Named> out;
  out.push_back({"ICU", platform::MakeIcuLineBreaker()});
  out.push_back({"words", std::make_unique<platform::WordLineBreaker>(platform::IcuWordStarts)});
  return out;
}

// The text with a mark before each code point where a line may end between words ("|") and where
// it may only to cut a word wider than the line ("·"); no mark: never.
std::string Marked(const std::string& text) {
  auto cps = platform::DecodeUtf8(text);
  auto kinds = LineBreaker::Current().Breaks(text);
  std::string out;
  for (size_t i = 0; i < cps.size(); ++i) {
    out += kinds[i] >= Kind::WORD ? "|" : kinds[i] == Kind::INSIDE ? "·" : "";
    out += text.substr(cps[i].begin, cps[i].end - cps[i].begin);
  }
  return out;
}

// Each word stays whole, and each place between words is a place to break; what may not start or
// end a line never does.
TEST(LineBreakerTest, WordsStayWholeAndMarksStayWithTheirWord) {
  struct Case {
    std::string text;
    std::vector<std::string> whole;    // never a break between words inside these
    std::vector<std::string> between;  // "a|b": a break between words is allowed there
    std::vector<std::string> never;    // "a|b": no break at all there
  };
  const Case cases[] = {
      {"ナトリウムはNa、カリウムはK。",
       {"ナトリウム", "カリウム", "Na、", "K。"},
       {"は|Na", "、|カ"},
       {"a|、"}},
      {"酸素と水素で「クリア」やで！",
       {"酸素", "水素", "「クリア」"},
       {"素|で", "で|「", "」|や"},
       {"「|ク", "ア|」", "で|！"}},
      {"正しい答えを選んでな", {"正しい", "答え"}, {"い|答", "を|選"}, {}},
      {"硫酸カルシウム", {"カルシウム"}, {"酸|カ"}, {}},
      {"チョコレートとシャーベット",
       {"チョコレート", "シャーベット"},
       {"ト|と"},
       {"チ|ョ", "ャ|ー", "シ|ャ", "ベ|ッ"}},
      {"ちっちゃいっしょ？", {}, {}, {"ち|っ", "ち|ゃ", "ょ|？"}},
      {"the quick brown fox, H₂O.",
       {"quick", "brown", "fox,", "H₂O."},
       {"the |quick", "fox, |H"},
       {"the| quick", "x|,", "O|."}},
      {"an ice-cream-loving penguin", {"penguin"}, {"ice-|cream"}, {}},
      {"aaaa\u200Bbbbb", {"aaaa", "bbbb"}, {"\u200B|b"}, {}},
      // The penguin's Osaka speech, where the dictionary leaves a lone kana as a word; particles are words.
      {"え、もう帰ってまうん？ゲームを閉じてもええか？",
       {"帰ってまうん？", "閉じても"},
       {"、|も", "ん？|ゲ", "を|閉"},
       {}},
      {"パーフェクトやん！すごすぎ！", {"すごすぎ！"}, {"！|す"}, {}},
      {"お腹がすいてるか分かるで", {"すいてる"}, {"が|す"}, {}},
  };
  for (auto& named : Breakers()) {
    SCOPED_TRACE(named.name);
    LineBreaker::SetCurrent(std::move(named.breaker));
    for (const Case& c : cases) {
      const std::string marked = Marked(c.text);
      const auto cps = platform::DecodeUtf8(c.text);
      const auto kinds = LineBreaker::Current().Breaks(c.text);
      // The kind of the break at a byte offset that starts a character.
      auto kindAt = [&](size_t offset) {
        for (size_t i = 0; i < cps.size(); ++i)
          if (cps[i].begin == offset) return kinds[i];
        ADD_FAILURE() << offset << " is not at a character's start in " << c.text;
        return Kind::NONE;
      };
      for (const auto& w : c.whole) {
        const size_t from = c.text.find(w);
        ASSERT_NE(from, std::string::npos) << w << " in " << c.text;
        for (size_t i = 0; i < cps.size(); ++i) {
          if (cps[i].begin > from && cps[i].begin < from + w.size()) {
            EXPECT_LT(kinds[i], Kind::WORD) << "\"" << w << "\" split between words: " << marked;
          }
        }
      }
      auto breaksAt = [&](const std::string& pair) {
        const size_t bar = pair.find('|');
        const std::string left = pair.substr(0, bar), right = pair.substr(bar + 1);
        const size_t at = c.text.find(left + right);
        if (at == std::string::npos) {
          ADD_FAILURE() << pair << " in " << c.text;
          return Kind::NONE;
        }
        return kindAt(at + left.size());
      };
      for (const auto& pair : c.between) EXPECT_GE(breaksAt(pair), Kind::WORD) << pair << ": " << marked;
      for (const auto& pair : c.never) EXPECT_EQ(breaksAt(pair), Kind::NONE) << pair << ": " << marked;
    }
  }
  LineBreaker::SetCurrent(nullptr);
}

// Every character 10 pixels wide.
int Measure(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n * 10;
}

// At every width where a word fits on a line with room for three glyphs, no line ends inside it.
TEST(LineBreakerTest, LaidOutWordsAreNeverSplitWhereTheyFit) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"ナトリウムはNa、カリウムはK。", {"ナトリウム", "カリウム"}},
      {"酸素と水素で「クリア」やで！", {"酸素", "水素", "「クリア」"}},
      {"硫酸カルシウム", {"硫酸", "カルシウム"}},
      {"the quick brown fox", {"quick", "brown"}},
  };
  for (auto& named : Breakers()) {
    SCOPED_TRACE(named.name);
    LineBreaker::SetCurrent(std::move(named.breaker));
    for (const Case& c : cases)
      for (int width = 30; width <= 200; width += 10) {
        auto wrapped = TextLayout::Wrap(c.text, width, true, Measure);
        if (wrapped.cutsWord) continue;  // a narrow line: the label shrinks instead (TextRenderer)
        std::string joined;
        for (const auto& l : wrapped.lines) joined += l + "\n";
        for (const auto& w : c.words)
          EXPECT_NE(joined.find(w), std::string::npos) << w << " split at " << width << ": " << joined;
      }
  }
  LineBreaker::SetCurrent(nullptr);
}

// Over every Japanese text the game shows, the browser's breaker (given ICU's words, as the
// browser's Intl.Segmenter gives them) allows a line to end between words where ICU does, all but a
// few places in other scripts (a hyphen before a digit, C++); and with no segmenter it keeps the
// plain rules.
TEST(LineBreakerTest, TheBrowsersBreakerAgreesWithIcuOnTheGamesJapanese) {
  std::vector<std::string> paragraphs;
  auto walk = [&](const nlohmann::json& j, auto& self) -> void {
    if (j.is_string()) {
      std::string text = j.get<std::string>();
      for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        paragraphs.push_back(text.substr(from, end - from));
        if (end == std::string::npos) break;
        from = end + 1;
      }
    } else if (j.is_structured()) {
      for (const auto& v : j) self(v, self);
    }
  };
  const auto catalogue = nlohmann::json::parse(std::ifstream(ZOLVANI_ASSETS_DIR "/text/catalogue.json"));
  for (const auto& [key, value] : catalogue.items())
    if (key.size() > 3 && key.compare(key.size() - 3, 3, "_jp") == 0) walk(value, walk);
  ASSERT_GT(paragraphs.size(), 100u);

  const auto icu = platform::MakeIcuLineBreaker();
  const platform::WordLineBreaker words(platform::IcuWordStarts);
  const platform::WordLineBreaker none([](const std::string&, std::vector<bool>&) { return false; });
  size_t places = 0, differ = 0;
  for (const auto& p : paragraphs) {
    const auto a = icu->Breaks(p), b = words.Breaks(p);
    ASSERT_EQ(a.size(), b.size()) << p;
    for (size_t i = 0; i < a.size(); ++i) {
      ++places;
      if ((a[i] >= Kind::WORD) != (b[i] >= Kind::WORD)) ++differ;
    }
    EXPECT_EQ(none.Breaks(p), platform::PlainLineBreaks(platform::DecodeUtf8(p))) << p;
  }
  EXPECT_LE(differ * 100, places) << differ << " of " << places << " places differ from ICU's";
}

}  // namespace
