#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "screens/LoadingManager.h"

namespace {

using zolvani::testing::Screens;

// The loading scene with a switch so far off that only the text cycle is seen.
void Slow(Screens& s) {
  s.Write("scenes/Loading.json", R"({ "name": "Loading", "objects": [
    { "name": "LoadingManager", "components": [ { "type": "LoadingManager", "waitSec": 60 } ] },
    { "name": "LoadingText", "rect": { "size": [400, 80] }, "text": { "size": 40 } } ] })");
}

// Each frame's length and what the label reads after it. A frame that carries the time past the
// whole cycle starts it over like any other end of a cycle, so the label never freezes.
TEST(Loading, TheTextCyclesFrameByFrameAndALongFrameDoesNotStopIt) {
  struct Frame {
    float dt;
    const char* text;
  };
  const Frame frames[] =
      {{0.25f, "Now Loading"},    {0.25f, "Now Loading."},
       {0.25f, "Now Loading.."},  {0.25f, "Now Loading..."},
       {0.25f, "Now Loading..."},  // back to 0, the text stays
       {0.25f, "Now Loading"},    {0.25f, "Now Loading."},
       {2.0f, "Now Loading."},  // far past the cycle: nothing shown changes, the cycle starts over
       {0.25f, "Now Loading"},    {0.4f, "Now Loading.."},
       {1.0f, "Now Loading.."},  // from 0.65 past 1.2
       {0.1f, "Now Loading"}};
  Screens s;
  Slow(s);
  ASSERT_TRUE(s.H().LoadScene("Loading"));
  int i = 0;
  for (const Frame& f : frames) {
    s.H().Step(1, f.dt);
    EXPECT_EQ(s.H().Label("LoadingText"), f.text) << "after frame " << i;
    ++i;
  }
  EXPECT_EQ(s.H().SceneName(), "Loading");
}

TEST(Loading, MusicSelectReplacesItShortlyAfterTheLoadIsReady) {
  Screens s;
  ASSERT_TRUE(s.H().LoadScene("Loading"));
  float elapsed = 0;
  while (s.H().SceneName() == "Loading" && elapsed < 2) {
    s.H().Step(1, Screens::DT);
    elapsed += Screens::DT;
    if (s.H().SceneName() == "Loading") {
      EXPECT_EQ(s.H().Label("LoadingText"), "Now Loading");
    }
  }
  EXPECT_EQ(s.H().SceneName(), "MusicSelect");
  EXPECT_GE(elapsed, 0.1f);
  EXPECT_LT(elapsed, 0.2f);
  EXPECT_EQ(s.H().Device().errors, std::vector<std::string>{});
}

TEST(Loading, AMusicSelectThatCannotBeBuiltLeadsBackToTheTitle) {
  Screens s;
  s.Write("scenes/MusicSelect.json",
          R"({ "name": "MusicSelect", "objects": [ { "name": "X", "image": "gone.svg" } ] })");
  ASSERT_TRUE(s.H().LoadScene("Loading"));
  EXPECT_TRUE(s.StepUntilScene("Title", 1.0f));
  ASSERT_EQ(s.H().Device().errors.size(), 1u);
  EXPECT_NE(s.H().Device().errors[0].find("MusicSelect"), std::string::npos) << s.H().Device().errors[0];
}

}  // namespace
