#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where a paragraph's lines may break, and what each break costs a reader. It knows the language's
// rules; TextLayout knows the widths and chooses among the places. The desktop asks ICU (its line
// break iterator, with the Japanese dictionary for words and phrases); the browser build can ask the
// browser's Intl.Segmenter instead, through SetCurrent.
class LineBreaker {
 public:
  // Ordered: a layout prefers the highest kind that fits.
  enum class Kind : uint8_t {
    NONE,    // never: inside a character, before a closing mark, a small kana or ー, after an opening
             // bracket, before a space
    INSIDE,  // inside a word (ナトリ|ウム, super|cali): only when the word is wider than the line
    WORD,    // between two words of one phrase (酸素|と)
    PHRASE,  // between phrases or after a space (正しい|答えを|選んでな, the |quick)
  };

  virtual ~LineBreaker() = default;
  // For a paragraph (UTF-8, no line feeds), one kind per code point: out[i] is the break just before
  // code point i (out[0] is NONE). Malformed UTF-8 counts one code point per stray byte.
  virtual std::vector<Kind> Breaks(const std::string& paragraph) const = 0;

  // The breaker every layout uses: ICU's unless another was set.
  static const LineBreaker& Current();
  // Replaces it (nullptr restores ICU's). Main thread, before labels are laid out.
  static void SetCurrent(std::unique_ptr<LineBreaker> breaker);
};

// ICU's line and word break iterators for Japanese, which keep other scripts' rules too.
std::unique_ptr<LineBreaker> MakeIcuLineBreaker();

// The byte ranges of a paragraph's code points, as LineBreaker counts them.
struct CodePoint {
  char32_t code;
  size_t begin, end;
};
std::vector<CodePoint> DecodeUtf8(const std::string& text);

// The dictionary both breakers share reads some of the game's spoken Osaka Japanese wrongly and
// leaves a lone hiragana as a word of its own (帰って|ま|うん, す|ご|すぎ). Such a glyph is no word:
// the breaks that set it apart from the kana and kanji round it become places to cut only. A lone
// particle (は, を, で, ...) is a word, and keeps its breaks.
void MendLoneKana(const std::vector<CodePoint>& points, std::vector<LineBreaker::Kind>& kinds);

}  // namespace platform
