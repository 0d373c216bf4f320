#include <gtest/gtest.h>

#include "GameHarness.h"
#include "LabelFit.h"
#include "ScreenCheck.h"
#include "core/SettingsData.h"
#include "engine/Widgets.h"
#include "practice/GameManagerModeA.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

// Practice mode at its moments in both languages (PNGs under the build folder, to look at); every
// label shown fits its box at a readable size.
class PracticeScreens : public ScreensInLanguage {};

TEST_P(PracticeScreens, EveryMomentFitsItsBoxes) {
  GameHarness::Options options;
  options.language = GetParam();
  GameHarness h(options);
  ASSERT_TRUE(h.LoadScene(GameManagerModeA::SCENE_NAME)) << h.Engine().LastError();
  h.Step(1);
  const std::string prefix = std::string("practice_") + GetParam() + "_";
  ShootAndCheck(h, prefix + "types");
  auto& gm = *h.Find("GameManager")->GetComponent<GameManagerModeA>();
  ASSERT_TRUE(h.Tap("Name2FormulaButton"));  // the longest questions
  for (int i = 0; i < 3; ++i) {
    const bool left = h.Label("OptionLeft") == gm.Answer();
    ASSERT_TRUE(h.Tap(left ? "OptionLeft" : "OptionRight"));
  }
  h.StepSeconds(0.3f);
  ShootAndCheck(h, prefix + "combo");
  // The score boards' words and figures sit inside the boards' white, clear of their borders.
  EXPECT_EQ(CrowdedLabels(h, {"ScoreText", "ScoreValue", "MaxComboText", "MaxComboValue"}),
            std::vector<std::string>{});
  ASSERT_TRUE(h.Tap("QuitButton"));
  h.Step(1);
  ShootAndCheck(h, prefix + "goodbye");
}

TEST_P(PracticeScreens, EverySpeechFitsTheBubble) {
  GameHarness::Options options;
  options.language = GetParam();
  GameHarness h(options);
  ASSERT_TRUE(h.LoadScene(GameManagerModeA::SCENE_NAME)) << h.Engine().LastError();
  h.Step(1);
  std::vector<std::string> speeches = {
      LocalizeManager::GetNonRhythmInitHiyokoText(), LocalizeManager::GetNonRhythmStartHiyokoText(),
      LocalizeManager::GetNonRhythmEndHiyokoText(), LocalizeManager::GetIncorrectAnswerText()};
  for (const auto& praise : LocalizeManager::GetHiyokoTextsOnCorrect()) speeches.push_back(praise);
  auto& label = *h.Find("HiyokoText")->GetComponent<engine::Text>();
  for (const auto& speech : speeches) {
    // Written straight into the label, so a speech is measured without playing to the moment that
    // shows it.
    label.text = speech;
    EXPECT_EQ(LabelFit{}.Misfits(h, "speech"), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PracticeScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
