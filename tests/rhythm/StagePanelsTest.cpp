#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/Widgets.h"

namespace zolvani::testing {
namespace {

// The name of the button with the keyboard focus, or "" when none has it.
std::string Focused(GameHarness& h) {
  engine::Button* b = h.Engine().FocusedButton();
  return b && b->focused ? b->GetObject().Name() : "";
}

// Presses Tab `presses` times, returning where the focus went each time.
std::vector<engine::Object*> TabRound(Stage& s, int presses) {
  std::vector<engine::Object*> seen;
  for (int i = 0; i < presses; ++i) {
    s.Key("Tab");
    engine::Button* b = s.H().Engine().FocusedButton();
    seen.push_back(b ? &b->GetObject() : nullptr);
  }
  return seen;
}

// While the pause panel is up, focus and presses stay on it; the stage's buttons behind it come
// back when it closes.
TEST(StagePanels, PausePanelKeepsFocusAndPressesToItself) {
  Stage s("3.0,6.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (int i = 0; i < 8 && Focused(s.H()) != "OptionLeft"; ++i) s.Key("Tab");  // an answer has the focus
  ASSERT_EQ(Focused(s.H()), "OptionLeft");
  s.Key("Escape");
  ASSERT_EQ(s.State(), Stage::Status::STOP);

  s.Key("Tab");
  EXPECT_EQ(Focused(s.H()), "PausePanel_ReturnButton");
  for (engine::Object* o : TabRound(s, 4)) EXPECT_TRUE(Inside(o, "PausePanel")) << (o ? o->Name() : "none");
  for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
    s.Key(arrow);
    EXPECT_TRUE(Inside(&s.H().Engine().FocusedButton()->GetObject(), "PausePanel")) << arrow;
  }
  // A tap on an answer button lands on the panel, not the button behind it.
  for (const char* option : {"OptionLeft", "OptionRight"})
    EXPECT_FALSE(s.H().Find(option)->GetComponent<engine::Button>()->interactable) << option;

  // Back to the first button and pressed with Return: play goes on, the answers take presses again.
  while (Focused(s.H()) != "PausePanel_ReturnButton") s.Key("Tab");
  s.Key("Return");
  ASSERT_EQ(s.State(), Stage::Status::PLAY);
  for (const char* option : {"OptionLeft", "OptionRight", "PauseButton"})
    EXPECT_TRUE(s.H().Find(option)->GetComponent<engine::Button>()->interactable) << option;
  s.StepToClock(3.0f);
  s.Press(true);
  EXPECT_NEAR(s.Vital(), 10.0f + 20.0f, 1e-3);
}

// On the result, Tab goes only round the result's own buttons; the answers behind take nothing.
TEST(StagePanels, ResultPanelKeepsFocusAndPressesToItself) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);
  s.StepSeconds(8.2f);
  ASSERT_TRUE(s.H().IsShown("RetryButton"));
  for (const char* option : {"OptionLeft", "OptionRight"})
    EXPECT_FALSE(s.H().Find(option)->GetComponent<engine::Button>()->interactable) << option;
  s.Key("Tab");
  ASSERT_NE(s.H().Engine().FocusedButton(), nullptr);
  EXPECT_TRUE(Inside(&s.H().Engine().FocusedButton()->GetObject(), "ResultPanel")) << Focused(s.H());
  for (engine::Object* o : TabRound(s, 4)) EXPECT_TRUE(Inside(o, "ResultPanel")) << (o ? o->Name() : "none");
  s.Key("Left");
  s.Key("F");
  EXPECT_EQ(s.Gm().GetGameStatus(), Stage::Status::RESULT);
  EXPECT_TRUE(Inside(&s.H().Engine().FocusedButton()->GetObject(), "ResultPanel"));
}

// The result's skip icon sits wholly inside the panel, clear of its border, while it is shown.
TEST(StagePanels, ResultSkipIconSitsInsideThePanel) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);
  s.StepSeconds(5.0f);
  ASSERT_TRUE(s.H().IsShown("ResultSkipIcon"));
  const engine::Rect panel = s.H().Find("ResultPanelWindow")->ScreenRect();
  const engine::Rect icon = s.H().Find("ResultSkipIcon")->ScreenRect();
  constexpr float BORDER = 12;
  EXPECT_GE(icon.Left(), panel.Left() + BORDER);
  EXPECT_LE(icon.Right(), panel.Right() - BORDER);
  EXPECT_LE(icon.Top(), panel.Top() - BORDER);
  EXPECT_GE(icon.Bottom(), panel.Bottom() + BORDER);
}

// The countdown's numbers and its "Go!" grow as they show, and stay inside the screen's width at
// every frame, their box drawn whole.
TEST(StageCountdown, StaysInsideTheScreenWidthAtEveryFrame) {
  Stage s("20");
  ASSERT_TRUE(s.Load());
  float widest = 0;
  for (int frame = 0; frame < 6 * 60 && !s.Playing(); ++frame) {
    s.Step();
    const engine::Object* label = s.H().Find("CollapseInit");
    const engine::Rect r = label->ScreenRect();
    widest = std::max(widest, r.w);
    EXPECT_GE(r.Left(), -engine::DESIGN_WIDTH / 2) << s.H().Label("CollapseInit") << " frame " << frame;
    EXPECT_LE(r.Right(), engine::DESIGN_WIDTH / 2) << s.H().Label("CollapseInit") << " frame " << frame;
  }
  EXPECT_GT(widest, 300.0f) << "the countdown no longer grows";
}

}  // namespace
}  // namespace zolvani::testing
