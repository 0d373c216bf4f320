// The text catalogue: any bytes parse into a catalogue or give an error, never a crash.
#include <string_view>

#include "text/TextCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto catalogue =
      zolvani::TextCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  (void)catalogue;
  return 0;
}
