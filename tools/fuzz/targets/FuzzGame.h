#pragma once
// What every fuzz target shares: one headless game for the whole run, with a private content folder
// searched before the game's own assets, where each input is written as the file under test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameHarness.h"

namespace zolvani::fuzz {

inline testing::TempDir& Folder() {
  static testing::TempDir dir;
  return dir;
}

inline const std::string& ContentRoot() {
  static const std::string root = [] {
    std::string r = Folder().Path() + "/content";
    std::filesystem::create_directories(r);
    return r;
  }();
  return root;
}

inline testing::GameHarness::Options Options() {
  testing::GameHarness::Options options;
  options.extraRoots = {ContentRoot()};
  return options;
}

inline testing::GameHarness& Game() {
  static testing::GameHarness game(Options());
  game.Device().errors.clear();
  return game;
}

// Writes the input as a content file (folders made as needed).
inline void WriteContent(const std::string& relative, const uint8_t* data, size_t size) {
  std::filesystem::path file = std::filesystem::path(ContentRoot()) / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace zolvani::fuzz
