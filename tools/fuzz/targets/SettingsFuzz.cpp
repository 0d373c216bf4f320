// The settings resource: any bytes give settings or one clear fatal error, never a crash.
#include <string>

#include "core/FatalError.h"
#include "core/SettingsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto settings = zolvani::SettingsData::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    (void)settings;
  } catch (const zolvani::FatalError&) {
  }
  return 0;
}
