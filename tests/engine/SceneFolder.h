#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameHarness.h"

namespace zolvani::testing {

// A folder of scene and template files that a test writes, searched before the game's assets, and
// an engine without the game's types that reads it.
class SceneFolder {
 public:
  SceneFolder() : game(Options(root)) {}
  // Writes `path` + ".json" ("scenes/Board") under the folder.
  void Write(const std::string& path, const nlohmann::json& j) const {
    auto file = std::filesystem::path(root.Path()) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << j.dump(2);
  }

 private:
  static GameHarness::Options Options(const TempDir& dir) {
    GameHarness::Options o;
    o.registerGame = false;
    o.extraRoots = {dir.Path()};
    return o;
  }
  TempDir root;

 public:
  GameHarness game;
};

}  // namespace zolvani::testing
