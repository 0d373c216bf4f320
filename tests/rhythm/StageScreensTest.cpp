/*
 * Renders the stage off screen in Japanese and English and fails on a label that does not fit. The
 * suite's parameter is the language: it goes into the harness options before loading and into the
 * PNG names. Two tests drive a stage to chosen moments and pass it to Shoot, which draws, saves
 * and measures what is then shown. The third skips the pictures and sends the bank's texts
 * straight through the renderer's text placement.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "LabelFit.h"
#include "SdlText.h"
#include "StageFixture.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/HouseAds.h"
#include "platform/Renderer.h"
#include "platform/Screenshots.h"
#include "play/AnswerButtonEffects.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "social/AdInterstitial.h"

namespace zolvani::testing {
namespace {

// Draws the stage at its four moments in both languages (PNGs under the build folder, to look at)
// and checks that every label shown fits its box at a readable size.
class StageScreens : public WithSdlText<::testing::TestWithParam<const char*>> {
 protected:
  void Shoot(Stage& s, const std::string& moment) {
    platform::HeadlessCanvas canvas;
    // A failed ASSERT here leaves Shoot but not the calling test, which goes on to its next
    // moment.
    ASSERT_TRUE(canvas.Ok()) << canvas.Error();
    platform::Renderer renderer(canvas.Renderer(), s.H().Engine().GetResources(),
                                [](const std::string& m) { ADD_FAILURE() << m; });
    auto view = platform::Viewport::Fit(canvas.Width(), canvas.Height());
    renderer.Draw(s.H().Engine(), view);
    const std::string dir = std::string(ZOLVANI_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(
        platform::SavePng(canvas.Renderer(), dir + "/stage_" + GetParam() + "_" + moment + ".png", error))
        << error;
    for (const auto& misfit : LabelFit{}.Misfits(s.H(), moment)) ADD_FAILURE() << misfit;
  }
};

TEST_P(StageScreens, EveryMomentFitsItsBoxes) {
  GameHarness::Options options;
  options.language = GetParam();
  // Four beats are hit before the pause and four after it, so targets remain while "play" and
  // "pause" are drawn.
  Stage s("2.0,2.4,2.8,3.2,4.0,4.4,5.0,6.0", options);
  ASSERT_TRUE(s.Load());
  s.H().StepSeconds(1.15f);
  Shoot(s, "countdown");
  s.StepUntilPlay();
  for (float t : {2.0f, 2.4f, 2.8f, 3.2f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  s.StepToClock(3.4f);
  Shoot(s, "play");
  s.Key("Escape");
  s.Step(2);
  Shoot(s, "pause");
  s.Key("Escape");
  for (float t : {4.0f, 4.4f, 5.0f, 6.0f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  // The result buttons appear a little over 8 s after the last hit, so 9 s shows the finished
  // panel.
  s.H().StepSeconds(9);
  Shoot(s, "result");
}

TEST_P(StageScreens, HouseAdvertsFitTheStage) {
  GameHarness::Options options;
  options.language = GetParam();
  platform::HouseAds::Options quick;
  quick.loadSeconds = 0;
  quick.japanese = [] { return SettingsData::Entity().isJapanese; };
  // Set before the stage is built and removed after the inner block has destroyed it, so the
  // network outlives the scene that uses it.
  engine::AdNetwork::SetCurrent(std::make_unique<platform::HouseAds>(quick));
  {
    Stage s("2.0", options);
    ASSERT_TRUE(s.Load());
    auto* ad = s.H().Find("AdInterstitial")->GetComponent<AdInterstitial>();
    // Each try gives one frame and 2 ms of real time; 200 tries bound the wait.
    for (int i = 0; i < 200 && !(ad->IsLoaded() && s.H().IsShown("HouseAdBannerContent")); ++i) {
      s.H().Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(s.H().IsShown("HouseAdBannerContent"));
    Shoot(s, "banner");
    ad->Show();
    s.H().Step(1);
    Shoot(s, "advert");
  }
  engine::AdNetwork::SetCurrent(nullptr);
}

// Every question and answer of the bank, in the stage's question board and answer button.
TEST_P(StageScreens, EveryQuestionAndAnswerIsReadable) {
  GameHarness::Options options;
  options.language = GetParam();
  Stage s("2.0", options);
  ASSERT_TRUE(s.Load());
  s.H().Step(1);
  platform::HeadlessCanvas canvas;
  platform::Renderer renderer(canvas.Renderer(), s.H().Engine().GetResources(), [](const std::string&) {});
  engine::Object* board = s.H().Find("Question");
  engine::Object* button = s.H().Find("OptionLeft")->FindChild("Text");
  auto readable = [&](engine::Object& o, const std::string& value) {
    auto& label = *o.GetComponent<engine::Text>();
    label.text = value;
    engine::Rect r = o.ScreenRect();
    const float own = o.LossyScale().y;
    auto placed = renderer.Texts().Render(label, r.w, r.h, own);
    // The floor is 60% of the label's own scaled size: font size 40 at scale 0.5 must be placed at
    // 12 pixels or more.
    EXPECT_GE(placed.pixelSize, 0.6f * label.fontSize * own) << o.Name() << " \"" << value << "\"";
  };
  for (int type = 1; type <= 4; ++type) {
    QuizMakerChemicalQuiz maker(type);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(maker.List().empty()) << type;
    for (const auto& entry : maker.List()) {
      readable(*board, entry.sentence);
      readable(*button, entry.answer);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, StageScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
