#include <gtest/gtest.h>

#include <filesystem>

#include "GameHarness.h"
#include "LabelFit.h"

namespace zolvani::testing {
namespace {

// Every shipped screen, as it first shows, in both languages and in windows of 540 x 960, the
// design's 720 x 1280 and 1080 x 1920: no label runs out of its box or shrinks out of reading (the
// glyphs of a font do not grow in step with its size). A screen's own tests check its later moments.
TEST(EveryScreen, LabelsFitTheirBoxesAsTheScreenFirstShows) {
  size_t scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZOLVANI_ASSETS_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    const std::string name = entry.path().stem().string();
    for (float scale : {0.75f, 1.0f, 1.5f}) {
      LabelFit fit;
      fit.scale = scale;
      EXPECT_TRUE(fit.ExpectSceneFits(name, [](GameHarness& game) { game.StepSeconds(0.5f); }))
          << name << " at " << scale;
    }
  }
  EXPECT_GE(scenes, 2u);
}

}  // namespace
}  // namespace zolvani::testing
