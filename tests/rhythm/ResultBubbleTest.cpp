#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelFit.h"
#include "StageFixture.h"
#include "core/SettingsData.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

// Every message the mascot may give on the result, in both languages, fits the bubble's text area
// whole and readable, clear of the "what I missed" button and its focus ring.
TEST(ResultBubble, EveryMessageFitsAboveTheButtonInBothLanguages) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(false);
  for (int i = 0; i < 20 * 60 && !(s.H().IsShown("RetryButton") && !s.H().IsShown("ResultSkipButton")); ++i)
    s.Step();
  ASSERT_TRUE(s.H().IsShown("MissListButton"));
  auto* text = s.H().Find("HiyokoResultText")->GetComponent<engine::Text>();
  for (const char* language : {"_jp", "_en"})
    for (const char* stem : {"result_perfectText", "result_excellent", "result_good", "result_littleMore",
                             "result_bad", "beforeCMText"}) {
      text->text = LocalizeManager::GetEntry(std::string(stem) + language);
      ASSERT_FALSE(text->text.empty()) << stem << language;
      EXPECT_EQ(LabelFit{}.Misfits(s.H(), std::string(stem) + language), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zolvani::testing
