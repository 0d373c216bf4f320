#include <gtest/gtest.h>

#include "GameHarness.h"
#include "LabelFit.h"
#include "ScreenCheck.h"
#include "TutorialDriver.h"
#include "engine/Widgets.h"
#include "text/LocalizeManager.h"
#include "tutorial/TutorialManager.h"

namespace zolvani::testing {
namespace {

// The tutorial at its moments in both languages (PNGs under the build folder, to look at); every
// label shown, and every sentence of the script, fits its box at a readable size.
class TutorialScreens : public ScreensInLanguage {
 protected:
  void SetUp() override {
    GameHarness::Options options;
    options.language = GetParam();
    h = std::make_unique<GameHarness>(options);
    ASSERT_TRUE(h->LoadScene(TutorialManager::SCENE_NAME)) << h->Engine().LastError();
    h->Step(1);
  }
  void AdvanceTo(int index) { ASSERT_EQ(DriveTutorial(*h, index), index); }
  std::string Name(const char* moment) { return std::string("tutorial_") + GetParam() + "_" + moment; }

  std::unique_ptr<GameHarness> h;
};

TEST_P(TutorialScreens, EveryMomentFitsItsBoxes) {
  h->StepSeconds(0.1f);
  ShootAndCheck(*h, Name("greeting"));
  AdvanceTo(5);
  ShootAndCheck(*h, Name("question"));
  AdvanceTo(8);
  ShootAndCheck(*h, Name("look_at_me"));
  AdvanceTo(12);
  ShootAndCheck(*h, Name("halted"));
  AdvanceTo(16);
  h->StepSeconds(3);
  ShootAndCheck(*h, Name("meter"));
  AdvanceTo(24);
  ShootAndCheck(*h, Name("end"));
}

TEST_P(TutorialScreens, EverySentenceFitsTheBubble) {
  auto& label = *h->Find("HiyokoText")->GetComponent<engine::Text>();
  for (int n = 0; n < TutorialManager::SENTENCE_COUNT; ++n) {
    label.text = LocalizeManager::GetTutorialSentence(n);
    EXPECT_EQ(LabelFit{}.Misfits(*h, "sentence " + std::to_string(n)), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
