#pragma once
#include <filesystem>
#include <fstream>
#include <memory>

#include "GameHarness.h"

namespace zolvani::testing {

// A small scene with what the play pieces work on: a lane with a just point and a marked spot (hidden
// until a test needs it), a
// pair of answer buttons and a label; the game's own target point template.
class PlayScene {
 public:
  static constexpr float DT = 1.0f / 60.0f;

  PlayScene() {
    std::filesystem::create_directories(std::filesystem::path(roots.Path()) / "scenes");
    std::ofstream(std::filesystem::path(roots.Path()) / "scenes" / "PlayPieces.json") << R"({
      "name": "PlayPieces",
      "objects": [
        { "name": "Owner" },
        { "name": "TargetPointRow", "pos": [0, 1.6], "size": [7.2, 1.5] },
        { "name": "JustPoint", "pos": [-2.0, 1.6], "size": [3.0, 3.0],
          "collider": { "shape": "box", "size": [0.7, 1.0], "trigger": true } },
        { "name": "JustPointNavi", "active": false, "pos": [1.0, 1.6], "size": [0.2, 1.0],
          "collider": { "shape": "box", "size": [0.2, 1.0], "trigger": true } },
        { "name": "Label", "rect": { "pos": [0, 300], "size": [300, 60] }, "text": { "size": 30 } },
        { "name": "OptionLeft", "tag": "Option", "rect": { "pos": [-170, -500], "size": [356, 244] } },
        { "name": "OptionRight", "tag": "Option", "rect": { "pos": [170, -500], "size": [356, 244] } } ] })";
    GameHarness::Options options;
    options.extraRoots.push_back(roots.Path());
    harness = std::make_unique<GameHarness>(options);
    loaded = harness->LoadScene("PlayPieces");
    harness->Step(1);
  }

  GameHarness& H() { return *harness; }
  engine::Object& Get(const std::string& name) { return *harness->Find(name); }
  bool loaded = false;

 private:
  TempDir roots;
  std::unique_ptr<GameHarness> harness;
};

}  // namespace zolvani::testing
