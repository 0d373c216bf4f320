#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

namespace zolvani::testing {

// A fixture base for tests that draw: SDL and its font library are started once for the suite.
// `Base` is ::testing::Test or ::testing::TestWithParam<...>.
template <class Base>
class WithSdlText : public Base {
 protected:
  static void SetUpTestSuite() {
    SDL_Init(0);
    TTF_Init();
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    SDL_Quit();
  }
};

}  // namespace zolvani::testing
