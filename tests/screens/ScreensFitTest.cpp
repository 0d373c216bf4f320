#include <gtest/gtest.h>

#include "LabelFit.h"
#include "ScreensFixture.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"

namespace {

using zolvani::SettingsData;
using zolvani::testing::GameHarness;
using zolvani::testing::LabelFit;
using zolvani::testing::Screens;
namespace PrefsKeys = zolvani::PrefsKeys;

// Every label of the front screens fits its box at every moment a player sees, in both languages:
// the title, the loading screen, music select on an unlocked and on a locked piece (every piece),
// its announcement and its question-type panel.
TEST(ScreensFit, EveryLabelFitsOnEveryFrontScreenInBothLanguages) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    GameHarness::Options options;
    options.language = language;
    Screens s(options);
    const bool japanese = std::string(language) == "ja";
    s.H().Prefs().SetInt(PrefsKeys::LANGUAGE, japanese ? 1 : 0);
    LabelFit fit;
    std::vector<std::string> misfits;
    auto look = [&](const std::string& moment) {
      auto more = fit.Misfits(s.H(), moment);
      misfits.insert(misfits.end(), more.begin(), more.end());
    };
    ASSERT_TRUE(s.Open("Title"));
    look("title");
    ASSERT_TRUE(s.H().LoadScene("Loading"));
    for (int i = 0; i < 4; ++i) {
      s.H().Step(1, 0.3f);
      look("loading");
    }
    for (int n : SettingsData::Entity().musicOrder) s.H().Prefs().SetInt(PrefsKeys::MusicUnlock(n), n % 2);
    s.H().Prefs().SetInt(PrefsKeys::MusicUnlockPerform(9), 1);
    ASSERT_TRUE(s.Open("MusicSelect"));
    s.H().StepSeconds(0.6f);
    look("announcement");
    s.H().Key("Return");
    s.H().StepSeconds(0.6f);
    for (int panel = 0; panel < 14; ++panel) {
      look("music select, panel " + std::to_string(panel));
      s.H().Key("Right");
    }
    for (int panel = 13; panel > 1; --panel) s.H().Key("Left");  // on piece 9, unlocked
    s.H().Key("Return");
    EXPECT_TRUE(s.H().IsShown("QuizTypeSelectPanel"));
    look("question types");
    EXPECT_EQ(misfits, std::vector<std::string>{});
    EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
  }
}

}  // namespace
