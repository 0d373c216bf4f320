#include <gtest/gtest.h>

#include <filesystem>

#include "GameHarness.h"
#include "LabelFit.h"

namespace zolvani::testing {
namespace {

// Every shipped screen, as it first shows, in both languages: no label runs out of its box or
// shrinks out of reading. A screen's own tests check its later moments.
TEST(EveryScreen, LabelsFitTheirBoxesAsTheScreenFirstShows) {
  size_t scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZOLVANI_ASSETS_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(LabelFit{}.ExpectSceneFits(name, [](GameHarness& game) { game.StepSeconds(0.5f); })) << name;
  }
  EXPECT_GE(scenes, 2u);
}

}  // namespace
}  // namespace zolvani::testing
