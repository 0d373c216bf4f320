#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "LabelFit.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

using namespace engine;
using zolvani::testing::GameHarness;
using zolvani::testing::LabelFit;

namespace {

// The scene the game opens with: its buttons are there and take presses, and every label's text fits
// the box it is drawn in.
TEST(TitleSceneTest, ButtonsAndLabelsAreThereAndEveryLabelFitsItsBox) {
  SDL_Init(0);
  TTF_Init();
  {
    GameHarness game;
    ASSERT_TRUE(game.LoadScene("Title")) << game.Engine().LastError();
    game.Step(2);
    for (const char* button :
         {"RhythmButton", "NormalCalcButton", "TutorialButton", "RecordButton", "SettingsButton"}) {
      Object* o = game.Find(button);
      ASSERT_TRUE(o) << button;
      Rect r = o->ScreenRect();
      EXPECT_EQ(game.Engine().ButtonAt({r.cx, r.cy}), o->GetComponent<Button>()) << button << " is on top";
      EXPECT_LE(std::fabs(r.cx) + r.w / 2, DESIGN_WIDTH / 2) << button << " inside the design area";
      EXPECT_LE(std::fabs(r.cy) + r.h / 2, DESIGN_HEIGHT / 2) << button << " inside the design area";
    }
    for (const char* label : {"SubTitle", "RhythmButtonText", "NormalCalcButtonText", "TutorialButtonText",
                              "RecordButtonText", "SettingsButtonText"})
      EXPECT_NE(game.Label(label), "") << label;
  }
  TTF_Quit();
  SDL_Quit();
  // Every label fits its box, in either language.
  LabelFit{}.ExpectSceneFits("Title");
}

}  // namespace
