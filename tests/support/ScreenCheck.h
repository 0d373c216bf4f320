#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"

namespace zolvani::testing {

// Draws the engine's current frame with the software renderer into
// <build>/screens/<name>.png (to look at) and fails the test for any label shown that has to
// shrink below 60 % of its font size to fit its box, or a picture that cannot be drawn.
void ShootAndCheck(engine::Engine& engine, const std::string& name);

// A suite of screens drawn in each language it is given: SDL and SDL_ttf are up while it runs.
class ScreensInLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};

}  // namespace zolvani::testing
