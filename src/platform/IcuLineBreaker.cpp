// The desktop's line breaker: ICU. The browser build brings its own MakeDefaultLineBreaker.
#ifndef __EMSCRIPTEN__

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/LineBreaker.h"
#include "platform/WordLineBreaker.h"

namespace platform {

namespace {

using Kind = LineBreaker::Kind;

// A word wider than the line may be cut between two characters, but not where a line may never
// start or end: before a closing mark, a small kana or ー, a space or a non-breaking joiner, after an
// opening bracket. ICU's line-break classes say which characters those are.
bool CutAllowed(char32_t before, char32_t after) {
  const auto b =
      static_cast<ULineBreak>(u_getIntPropertyValue(static_cast<UChar32>(before), UCHAR_LINE_BREAK));
  const auto a =
      static_cast<ULineBreak>(u_getIntPropertyValue(static_cast<UChar32>(after), UCHAR_LINE_BREAK));
  switch (a) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_SPACE:
    case U_LB_GLUE:
    case U_LB_WORD_JOINER:
    case U_LB_COMBINING_MARK:
    case U_LB_ZWJ:
    case U_LB_BREAK_SYMBOLS:
      return false;
    default:
      break;
  }
  return b != U_LB_OPEN_PUNCTUATION && b != U_LB_GLUE && b != U_LB_WORD_JOINER && b != U_LB_ZWJ;
}

class IcuLineBreaker : public LineBreaker {
 public:
  IcuLineBreaker() {
    // Strict: small kana and ー stay with what comes before, as in print.
    strict = Make(&icu::BreakIterator::createLineInstance, "ja@lb=strict");
    // Phrases (ICU's dictionary groups a word with its particles): the places a reader breaks best.
    phrase = Make(&icu::BreakIterator::createLineInstance, "ja@lb=strict;lw=phrase");
    words = Make(&icu::BreakIterator::createWordInstance, "ja");
    characters = Make(&icu::BreakIterator::createCharacterInstance, "ja");
  }

  std::vector<Kind> Breaks(const std::string& paragraph) const override {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(paragraph); it != cache.end()) return it->second;
    std::vector<Kind> out = Compute(paragraph);
    // Labels are laid out again at each size tried; a handful of paragraphs are in use at a time.
    if (cache.size() >= CACHE_ENTRIES) cache.clear();
    cache.emplace(paragraph, out);
    return out;
  }

 private:
  static constexpr size_t CACHE_ENTRIES = 512;
  using Factory = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

  static std::unique_ptr<icu::BreakIterator> Make(Factory factory, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(factory(icu::Locale(locale), status));
    if (U_FAILURE(status)) it.reset();  // no data for it: the breaks it would give are left out
    return it;
  }

  // Calls `mark(i)` for every boundary of `it` strictly inside the text, as a code point index.
  template <class Mark>
  static void EachBoundary(icu::BreakIterator* it, const icu::UnicodeString& text,
                           const std::vector<int32_t>& codePointAt, Mark mark) {
    if (!it) return;
    it->setText(text);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE && b < text.length(); b = it->next())
      if (b > 0 && codePointAt[static_cast<size_t>(b)] >= 0)
        mark(static_cast<size_t>(codePointAt[static_cast<size_t>(b)]));
  }

  std::vector<Kind> Compute(const std::string& paragraph) const {
    const std::vector<CodePoint> cps = DecodeUtf8(paragraph);
    const size_t n = cps.size();
    std::vector<Kind> out(n, Kind::NONE);
    if (n < 2) return out;
    icu::UnicodeString text;
    std::vector<size_t> at16(n);
    for (size_t i = 0; i < n; ++i) {
      at16[i] = static_cast<size_t>(text.length());
      char32_t c = cps[i].code;
      if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
      text.append(static_cast<UChar32>(c));
    }
    std::vector<int32_t> codePointAt(static_cast<size_t>(text.length()) + 1, -1);
    for (size_t i = 0; i < n; ++i) codePointAt[at16[i]] = static_cast<int32_t>(i);

    EachBoundary(characters.get(), text, codePointAt, [&](size_t i) {
      if (CutAllowed(cps[i - 1].code, cps[i].code)) out[i] = Kind::INSIDE;
    });
    std::vector<bool> line(n, false), word(n, false);
    EachBoundary(strict.get(), text, codePointAt, [&](size_t i) {
      line[i] = true;
      out[i] = std::max(out[i], Kind::INSIDE);
    });
    EachBoundary(words.get(), text, codePointAt, [&](size_t i) { word[i] = true; });
    for (size_t i = 1; i < n; ++i)
      if (line[i] && word[i]) out[i] = Kind::WORD;
    EachBoundary(phrase.get(), text, codePointAt, [&](size_t i) {
      if (line[i]) out[i] = Kind::PHRASE;
    });
    MendLoneKana(cps, out);
    return out;
  }

  std::unique_ptr<icu::BreakIterator> strict, phrase, words, characters;
  mutable std::mutex mutex;  // ICU's iterators hold the text they walk
  mutable std::unordered_map<std::string, std::vector<Kind>> cache;
};

}  // namespace

bool IcuWordStarts(const std::string& paragraph, std::vector<bool>& starts) {
  const std::vector<CodePoint> cps = DecodeUtf8(paragraph);
  starts.assign(cps.size(), false);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(
      icu::BreakIterator::createWordInstance(icu::Locale("ja"), status));
  if (U_FAILURE(status) || !words) return false;
  icu::UnicodeString text;
  std::vector<int32_t> codePointAt;
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i].code;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    codePointAt.resize(static_cast<size_t>(text.length()) + 1, -1);
    codePointAt[static_cast<size_t>(text.length())] = static_cast<int32_t>(i);
    text.append(static_cast<UChar32>(c));
  }
  codePointAt.resize(static_cast<size_t>(text.length()) + 1, -1);
  words->setText(text);
  for (int32_t b = words->next(); b != icu::BreakIterator::DONE && b < text.length(); b = words->next())
    if (b > 0 && codePointAt[static_cast<size_t>(b)] >= 0)
      starts[static_cast<size_t>(codePointAt[static_cast<size_t>(b)])] = true;
  return true;
}

std::unique_ptr<LineBreaker> MakeIcuLineBreaker() {
  return std::make_unique<IcuLineBreaker>();
}

std::unique_ptr<LineBreaker> MakeDefaultLineBreaker() {
  return MakeIcuLineBreaker();
}

}  // namespace platform

#endif
