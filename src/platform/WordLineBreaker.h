#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/LineBreaker.h"

namespace platform {

// The script's own rules, without a dictionary: Japanese may break between any two characters,
// except before a closing mark, a small kana or ー and after an opening bracket; other scripts break
// after spaces and hyphens, and inside a word only when it is wider than the line.
std::vector<LineBreaker::Kind> PlainLineBreaks(const std::vector<CodePoint>& points);

// Line breaks from a segmentation into words (the browser's Intl.Segmenter, which uses the same
// dictionary as the desktop's ICU): the plain rules, with Japanese kept whole word by word (a word
// is cut only when it is wider than the line) and a phrase ending after a mark and before every word
// but one in hiragana (a particle or an ending, which stays with the word before it where it can). Where the
// segmenter has nothing to say, the plain rules.
class WordLineBreaker : public LineBreaker {
 public:
  // Fills `starts` (one flag per code point of the paragraph, as DecodeUtf8 counts them) with
  // where words begin; false when it cannot (no segmenter, or it counted the text otherwise).
  using Segmenter = std::function<bool(const std::string& paragraph, std::vector<bool>& starts)>;
  explicit WordLineBreaker(Segmenter segmenter);
  std::vector<Kind> Breaks(const std::string& paragraph) const override;

 private:
  Segmenter segmenter;
  // Labels are laid out again at each size tried; a handful of paragraphs are in use at a time.
  mutable std::unordered_map<std::string, std::vector<Kind>> cache;
};

// The word starts of ICU's word iterator (the desktop's; what Intl.Segmenter gives a browser).
bool IcuWordStarts(const std::string& paragraph, std::vector<bool>& starts);

}  // namespace platform
