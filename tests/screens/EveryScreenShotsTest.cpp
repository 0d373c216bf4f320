#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "core/PrefsKeys.h"
#include "screens/TimingManager.h"

namespace zolvani::testing {
namespace {

// The front screens as a player walks to them from the title, in each language: every moment is
// drawn to <build>/screens/every_LANG_MOMENT.png and every label on show fits its box, keeps off the
// other widgets and labels and inside its card (ShootAndCheck).
//
// The screens of play are walked by their own suites in both languages, with the same check:
// the stage's countdown, play, pause, result and adverts (tests/rhythm/StageScreensTest.cpp), its
// result with the miss list (tests/rhythm/StageMissesTest.cpp), practice and its type panel
// (tests/practice/PracticeScreensTest.cpp), every tutorial step (tests/tutorial/TutorialScreensTest.cpp),
// the record's words to practise (tests/screens/PractiseListTest.cpp), the advert card with each
// fact (tests/platform/DesktopServicesTest.cpp) and the quit question (tests/screens/TitleTest.cpp).
class EveryScreenShots : public ScreensInLanguage {};

TEST_P(EveryScreenShots, EachScreenFromTheTitleFitsInThisLanguage) {
  GameHarness::Options options;
  options.language = GetParam();
  Screens s(options);
  s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, std::string(GetParam()) == "ja" ? 1 : 0);
  auto tap = [&](const char* button, const char* scene) {
    return [&s, button, scene] {
      if (!s.H().Tap(button)) return false;
      return !scene || s.StepUntilScene(scene);
    };
  };
  const std::vector<std::pair<const char*, std::function<bool()>>> walk = {
      {"title", [&] { return s.Open("Title"); }},
      {"settings", tap("SettingsButton", "Settings")},
      {"credits", tap("CreditButton", nullptr)},
      {"settings_again",
       [&] {
         s.H().Key("Escape");
         return !s.H().IsShown("CreditPanel");
       }},
      {"timing", tap("TimingButton", "Timing")},
      {"timing_measured",
       [&] {
         for (int i = 0; i < TimingManager::TAPS; ++i) {
           s.H().StepSeconds(static_cast<float>(TimingManager::BEAT_SECONDS));
           s.H().Tap("TapButton");
         }
         return s.H().IsShown("AgainButton") || s.H().IsShown("KeepButton");
       }},
      {"title_again", [&] { return s.Open("Title"); }},
      {"record", tap("RecordButton", "Record")},
      {"record_report", tap("ReportButton", nullptr)},
      {"record_again", tap("ReportOkButton", nullptr)},
      {"record_chart_focused",
       [&] {
         // The keyboard on the chart, two days back: the ring stands round the chosen bar.
         auto on = [&s](const char* name) { return s.Eng().Focused() && s.Eng().Focused()->Name() == name; };
         for (int i = 0; i < 12 && !on("DailyChartBar30"); ++i) s.H().Key("Tab");
         s.H().Key("Left");
         s.H().Key("Left");
         return on("DailyChartBar28");
       }},
      {"study_list", tap("StudyListButton", "StudyList")},
      {"study_list_page2", tap("NextPageButton", nullptr)},
      {"title_third", [&] { return s.Open("Title"); }},
      {"music_select", tap("RhythmButton", "MusicSelect")},
      {"question_types",
       [&] {
         s.H().Key("Return");
         return s.H().IsShown("QuizTypeSelectPanel");
       }},
  };
  for (const auto& [moment, go] : walk) {
    SCOPED_TRACE(moment);
    ASSERT_TRUE(go()) << "cannot reach " << moment << " (on " << s.H().SceneName() << ")";
    s.H().StepSeconds(0.8f);
    ShootAndCheck(s.H(), std::string("every_") + GetParam() + "_" + moment);
  }
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenShots, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
