#pragma once
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"

namespace zolvani::testing {

// Draws the game's current frame with the software renderer into <build>/screens/<name>.png (to
// look at) and expects every label on show to fit its box (LabelFit) and every picture to draw.
void ShootAndCheck(GameHarness& game, const std::string& name);

// A suite of screens drawn in each language it is given: SDL and SDL_ttf are up while it runs.
class ScreensInLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};

}  // namespace zolvani::testing
