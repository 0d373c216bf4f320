#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "core/PrefsKeys.h"

namespace {

using zolvani::testing::Screens;

// Walks the keyboard focus once round with Tab and returns the names of the buttons and sliders it
// lands on, in order, each with a note when a player could not see or tap it there (covered by
// another button or a panel, or outside the screen).
std::vector<std::string> FocusRound(Screens& s, std::vector<std::string>& hidden) {
  std::vector<std::string> round;
  std::set<const engine::Object*> seen;
  for (int i = 0; i < 64; ++i) {
    s.H().Key("Tab");
    const engine::Object* o = s.Eng().Focused();
    if (!o || !seen.insert(o).second) break;
    round.push_back(o->Name());
    engine::Rect r = o->ScreenRect();
    engine::Button* top = s.Eng().ButtonAt({r.cx, r.cy});
    const engine::Button* own = o->GetComponent<engine::Button>();
    if (top != own)
      hidden.push_back(o->Name() + " (under " + (top ? top->GetObject().Name() : "nothing") + ")");
  }
  return round;
}

struct FocusCase {
  const char* moment;
  const char* scene;
  std::function<void(Screens&)> prepare;
  const char* firstFocus;  // where the first Tab should land
};

// Every button the keyboard reaches is one a player sees and could tap, and the first Tab lands on the
// screen's main button.
TEST(KeyboardFocus, ReachesOnlyButtonsOnShowStartingAtTheMainOne) {
  const FocusCase cases[] = {
      {"title", "Title", [](Screens&) {}, "RhythmButton"},
      // On the first piece the "back" arrow is put away: the keyboard starts on "on".
      {"music select", "MusicSelect", [](Screens&) {}, "NextMusicButton"},
      {"question types", "MusicSelect",
       [](Screens& s) {
         s.H().Key("Return");
         s.H().StepSeconds(1);
       },
       "Formula2NameButton"},
      {"settings", "Settings", [](Screens&) {}, "BGMSlider"},
      {"credits", "Settings",
       [](Screens& s) {
         s.H().Click("CreditButton");
         s.H().StepSeconds(1);
       },
       "ReturnButton"},
      {"credits closed", "Settings",
       [](Screens& s) {
         s.H().Click("CreditButton");
         s.H().StepSeconds(1);
         s.H().Key("Escape");
         s.H().StepSeconds(1);
       },
       "BGMSlider"},
      {"practice types", "ModeAScene", [](Screens&) {}, nullptr},
      {"practice", "ModeAScene",
       [](Screens& s) {
         s.H().Key("1");
         s.H().StepSeconds(1);
       },
       nullptr},
      {"tutorial", "Tutorial", [](Screens&) {}, "PauseButton"},
      // The day buttons and the way back come before the chart, one stop on the day shown.
      {"record", "Record", [](Screens&) {}, "PreviousDayButton"},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.moment);
    Screens s;
    s.H().Prefs().SetInt(zolvani::PrefsKeys::MusicUnlock(0), 1);
    ASSERT_TRUE(s.Open(c.scene)) << s.Eng().LastError();
    s.H().StepSeconds(0.5f);
    c.prepare(s);
    std::vector<std::string> hidden;
    std::vector<std::string> round = FocusRound(s, hidden);
    ASSERT_FALSE(round.empty());
    std::string all;
    for (auto& n : round) all += n + " ";
    EXPECT_EQ(hidden, std::vector<std::string>{}) << all;
    if (c.firstFocus) {
      EXPECT_EQ(round.front(), c.firstFocus) << all;
    }
    if (std::string(c.scene) == "Record") {
      auto title = std::find(round.begin(), round.end(), "TitleButton");
      auto bar = std::find(round.begin(), round.end(), "DailyChartBar30");
      EXPECT_NE(bar, round.end()) << all;
      EXPECT_LT(title - round.begin(), bar - round.begin()) << all;
    }
  }
}

}  // namespace

namespace {

// The tap-beside area round the question-type window is no stop for the keyboard, either way round.
TEST(KeyboardFocus, QuestionTypesSkipTheBackdropBothWays) {
  Screens s;
  s.H().Prefs().SetInt(zolvani::PrefsKeys::MusicUnlock(0), 1);
  ASSERT_TRUE(s.Open("MusicSelect")) << s.Eng().LastError();
  s.H().StepSeconds(0.5f);
  s.H().Key("Return");
  s.H().StepSeconds(1);
  auto focused = [&] {
    engine::Button* b = s.Eng().FocusedButton();
    return b ? b->GetObject().Name() : std::string("nothing");
  };
  ASSERT_EQ(focused(), "Element2NameButton");
  s.H().Key("Tab", true);
  EXPECT_EQ(focused(), "ReturnButtonPanelReturnButton");
  s.H().Key("Tab");
  EXPECT_EQ(focused(), "Element2NameButton");
  s.H().Key("Up");
  EXPECT_EQ(focused(), "ReturnButtonPanelReturnButton");
}

}  // namespace

namespace {

// Enter and Space press the button the focus ring is on, not the one the screen binds them to
// when nothing has the focus (music select's Decide, the tutorial's bubble).
TEST(KeyboardFocus, EnterAndSpacePressTheFocusedButtonBeforeTheOneTheyAreBoundTo) {
  struct Case {
    const char* scene;
    const char* focus;
    const char* key;
    std::function<bool(Screens&)> pressed;
  };
  const Case cases[] = {
      {"MusicSelect", "BackDecidePanelBackButton", "Return",
       [](Screens& s) { return s.StepUntilScene("Title"); }},
      {"MusicSelect", "NextMusicButton", "Space",
       [](Screens& s) {
         s.H().StepSeconds(1);
         return s.H().IsShown("PreviousMusicButton") && !s.H().IsShown("QuizTypeSelectPanel");
       }},
      {"Tutorial", "PauseButton", "Return", [](Screens& s) { return s.StepUntilScene("Title"); }},
      {"Tutorial", "PauseButton", "Space", [](Screens& s) { return s.StepUntilScene("Title"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.key + " on " + c.focus);
    Screens s;
    s.H().Prefs().SetInt(zolvani::PrefsKeys::MusicUnlock(0), 1);
    ASSERT_TRUE(s.Open(c.scene)) << s.Eng().LastError();
    s.H().StepSeconds(0.5f);
    ASSERT_TRUE(s.Eng().SetFocus(s.H().Find(c.focus)));
    s.H().Key(c.key);
    EXPECT_TRUE(c.pressed(s)) << "on " << s.H().SceneName();
  }
}

}  // namespace
