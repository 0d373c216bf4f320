// The browser build's line breaker: the script's own rules, without ICU (which the browser build does
// not carry). Japanese breaks between characters, keeping marks, small kana and ー with what comes
// before and opening brackets with what follows; other scripts break at spaces, and inside a word only
// when it is wider than the line.
#include <string_view>

#include "platform/LineBreaker.h"

namespace platform {

namespace {

bool In(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

bool Japanese(char32_t c) {
  return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x3000 && c <= 0x303f);
}

class BrowserLineBreaker : public LineBreaker {
 public:
  std::vector<Kind> Breaks(const std::string& paragraph) const override {
    static constexpr std::u32string_view NOT_BEFORE =
        U"、。，．！？）」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}";
    static constexpr std::u32string_view NOT_AFTER = U"（「『【〔〈《([{";
    const std::vector<CodePoint> points = DecodeUtf8(paragraph);
    std::vector<Kind> out(points.size(), Kind::NONE);
    for (size_t i = 1; i < points.size(); ++i) {
      const char32_t before = points[i - 1].code, at = points[i].code;
      if (at == U' ' || In(at, NOT_BEFORE) || In(before, NOT_AFTER)) continue;
      if (before == U' ')
        out[i] = Kind::PHRASE;
      else if (Japanese(before) || Japanese(at))
        out[i] = Kind::WORD;
      else
        out[i] = Kind::INSIDE;
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<LineBreaker> MakeDefaultLineBreaker() {
  return std::make_unique<BrowserLineBreaker>();
}

}  // namespace platform
