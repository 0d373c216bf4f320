/*
 * Rates, for each code point of a paragraph, how readily a line may break before it. Breaks starts
 * from the script rules of PlainLineBreaks, sharpens their WORD entries with the segmenter's word
 * starts, then lets MendLoneKana rejoin stray kana. If the segmenter is absent, fails or resizes
 * the flags, the plain result stands. Either result is cached under the paragraph's text.
 */
#include "platform/WordLineBreaker.h"

#include <string_view>
#include <utility>

namespace platform {

namespace {

using Kind = LineBreaker::Kind;

bool In(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

bool Japanese(char32_t c) {
  return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x3000 && c <= 0x303f);
}

bool Hiragana(char32_t c) {
  return c >= 0x3041 && c <= 0x309f;
}

// Marks that end a phrase: the comma and stop, closing brackets, ! and ?.
bool EndsPhrase(char32_t c) {
  return In(c, U"、。，．！？）」』】〕〉》");
}

bool KanaOrKanji(char32_t c) {
  return (c >= 0x3041 && c <= 0x30ff && c != 0x30fb) || (c >= 0x3400 && c <= 0x9fff);
}

// The particles a dictionary rightly leaves on their own.
bool Particle(char32_t c) {
  return In(c, U"はがをにのでともへやかねよなわぞ");
}

constexpr size_t CACHE_ENTRIES = 512;

}  // namespace

// Rejoins a hiragana cut off on both sides, unless it is a particle: 食|べ|る loses both breaks, as べ
// joins the kanji before it and the hiragana after it.
void MendLoneKana(const std::vector<CodePoint>& points, std::vector<Kind>& kinds) {
  // Tested on a copy, so that a join made at one kana does not change whether the next counts as
  // lone.
  const std::vector<Kind> read = kinds;
  const size_t n = points.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const char32_t c = points[i].code;
    const bool lone = (i == 0 || read[i] >= Kind::WORD) && read[i + 1] >= Kind::WORD;
    if (!lone || !Hiragana(c) || Particle(c)) continue;
    if (i > 0 && KanaOrKanji(points[i - 1].code) && !Particle(points[i - 1].code)) kinds[i] = Kind::INSIDE;
    if (Hiragana(points[i + 1].code)) kinds[i + 1] = Kind::INSIDE;
  }
}

std::vector<Kind> PlainLineBreaks(const std::vector<CodePoint>& points) {
  static constexpr std::u32string_view NOT_BEFORE =
      U"、。，．！？：；）」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}";
  static constexpr std::u32string_view NOT_AFTER = U"（「『【〔〈《([{";
  std::vector<Kind> out(points.size(), Kind::NONE);
  for (size_t i = 1; i < points.size(); ++i) {
    const char32_t before = points[i - 1].code, at = points[i].code;
    // These stay NONE, as does index 0. Testing them first means a closing mark after a space
    // still gets no break.
    if (at == U' ' || at == U'\u200B' || In(at, NOT_BEFORE) || In(before, NOT_AFTER)) continue;
    if (before == U' ' || before == U'\u200B')  // a space, or the zero-width one that marks a break
      out[i] = Kind::PHRASE;
    else if ((before == U'-' && at > U'9') || Japanese(before) || Japanese(at))  // ice-|cream, not -|5
      out[i] = Kind::WORD;
    else
      out[i] = Kind::INSIDE;
  }
  return out;
}

WordLineBreaker::WordLineBreaker(Segmenter s) : segmenter(std::move(s)) {}

std::vector<Kind> WordLineBreaker::Breaks(const std::string& paragraph) const {
  if (auto it = cache.find(paragraph); it != cache.end()) return it->second;
  const std::vector<CodePoint> points = DecodeUtf8(paragraph);
  std::vector<Kind> out = PlainLineBreaks(points);
  std::vector<bool> starts(points.size(), false);
  if (segmenter && segmenter(paragraph, starts) && starts.size() == points.size()) {
    // The plain rules break Japanese anywhere (WORD); the words say where that really is.
    for (size_t i = 1; i < points.size(); ++i) {
      // NONE and the PHRASE after a space are kept whatever the segmenter says.
      if (out[i] != Kind::WORD) continue;
      const char32_t before = points[i - 1].code, at = points[i].code;
      // With 私|は|猫, は stays WORD and 猫 becomes PHRASE.
      if (!starts[i])
        out[i] = Kind::INSIDE;
      else if (EndsPhrase(before) || !Hiragana(at))
        out[i] = Kind::PHRASE;
    }
    MendLoneKana(points, out);
  }
  // Emptied whole when full, which costs only recomputing.
  if (cache.size() >= CACHE_ENTRIES) cache.clear();
  cache.emplace(paragraph, out);
  return out;
}

}  // namespace platform
