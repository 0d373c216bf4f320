#include "platform/LineBreaker.h"

namespace platform {

// Defined once per platform: by IcuLineBreaker.cpp on the desktop, by the browser build's own
// breaker there.
std::unique_ptr<LineBreaker> MakeDefaultLineBreaker();

namespace {
std::unique_ptr<LineBreaker>& Slot() {
  static std::unique_ptr<LineBreaker> breaker;
  return breaker;
}
}  // namespace

const LineBreaker& LineBreaker::Current() {
  auto& breaker = Slot();
  if (!breaker) breaker = MakeDefaultLineBreaker();
  return *breaker;
}

void LineBreaker::SetCurrent(std::unique_ptr<LineBreaker> breaker) {
  Slot() = std::move(breaker);
}

std::vector<CodePoint> DecodeUtf8(const std::string& s) {
  std::vector<CodePoint> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = 1;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
    char32_t code = len == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({code, i, i + len});
    i += len;
  }
  return out;
}

}  // namespace platform
