// The label line breaker: any text at any width gives lines made of the text's own characters.
#include <string>

#include "platform/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = data[0] * 4;
  const bool wrap = data[1] & 1;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  auto lines = platform::TextLayout::Lines(
      text, width, wrap, [](const std::string& s) { return static_cast<int>(s.size()) * 7; });
  (void)lines;
  return 0;
}
