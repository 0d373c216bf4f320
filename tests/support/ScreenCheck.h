#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"

namespace zolvani::testing {

// Draws the game's current frame with the software renderer into <build>/screens/<name>.png (to
// look at) and expects every label on show to fit its box (LabelFit, in windows of 540 x 960, 720 x 1280
// and 1080 x 1920) and every picture to draw.
void ShootAndCheck(GameHarness& game, const std::string& name);

// The named labels whose letters come nearer than `margin` design pixels to the edge of the plain
// ground they are drawn on (a board's white inside its border, a card's fill), as the frame is drawn
// now: one line each, empty when all keep clear. A picture's border is found in its pixels, so this
// holds for drawn boards as well as plain cards.
std::vector<std::string> CrowdedLabels(GameHarness& game, const std::vector<std::string>& labels,
                                       float margin = 4);

// A suite of screens drawn in each language it is given: SDL and SDL_ttf are up while it runs.
class ScreensInLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};

}  // namespace zolvani::testing
