// The preferences store opened from arbitrary bytes: it opens (or moves the file aside) with one line,
// and then reads, writes and saves.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zolvani::testing::TempDir dir;
  const std::string file = dir.Path() + "/prefs.sqlite3";
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    std::filesystem::remove(entry.path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  size_t lines = 0;
  {
    engine::PlayerPrefs prefs(file, [&](const std::string& line) {
      ++lines;
      if (line.find('\n') != std::string::npos) std::abort();
    });
    prefs.GetInt("1_total");
    prefs.GetFloat("Settings_BGMVolume", 0.5f);
    prefs.SetInt("1_total", 3);
    prefs.Save();
  }
  engine::PlayerPrefs again(file, [&](const std::string&) { ++lines; });
  if (lines > 3) std::abort();
  return 0;
}
