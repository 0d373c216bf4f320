#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../rhythm/StageFixture.h"
#include "core/SettingsData.h"

namespace zolvani::testing {
namespace {

// What a play manager does with its combo and the device, seen on the rhythm stage as a player meets
// it: answers pressed on the beats, the result panel read. The bank is our own, so that the question
// on the board tells the right answer.
constexpr const char* BANK =
    "1,Hydrogen,水素,H\n1,Helium,ヘリウム,He\n1,Lithium,リチウム,Li\n1,Boron,ホウ素,B\n";
const std::map<std::string, std::string> ANSWERS = {
    {"H", "Hydrogen"}, {"He", "Helium"}, {"Li", "Lithium"}, {"B", "Boron"}};

struct StageRun {
  const char* name;
  const char* presses;  // per beat: R the right answer, W the wrong one, - none (the ice cream passes)
  bool vibration;
  const char* maxCombo;  // on the result panel
  int vibrations;
};

void PrintTo(const StageRun& run, std::ostream* os) {
  *os << run.name;
}

class PlayManager : public ::testing::TestWithParam<StageRun> {};

TEST_P(PlayManager, CombosBreakOnAWrongAnswerOrAMissAndTheDeviceVibratesOnHitsWhenAllowed) {
  const StageRun& run = GetParam();
  const std::string presses = run.presses;
  std::string chart;
  for (size_t i = 0; i < presses.size(); ++i) chart += (i ? "," : "") + std::to_string(2.0 + 0.7 * i);
  GameHarness::Options options;
  options.language = "en";
  Stage s(chart, options);
  s.Write("ChemicalQuizList.txt", BANK);
  ASSERT_TRUE(s.Load());
  SettingsData::Entity().isJapanese = false;
  SettingsData::Entity().isVibrationEnable = run.vibration;
  s.StepUntilPlay();
  ASSERT_TRUE(s.Playing());
  float clock = 0;
  for (size_t i = 0; i < presses.size(); ++i) {
    const float beat = 2.0f + 0.7f * static_cast<float>(i);
    while (clock + Stage::DT * 1.5f < beat) {
      s.H().Step(1, Stage::DT);
      clock += Stage::DT;
    }
    if (presses[i] == '-') continue;
    const auto answer = ANSWERS.find(s.H().Label("Question"));
    ASSERT_NE(answer, ANSWERS.end()) << "beat " << i << ": \"" << s.H().Label("Question") << "\"";
    const bool right = presses[i] == 'R';
    const char* button =
        (s.H().Label("OptionLeft") == answer->second) == right ? "OptionLeft" : "OptionRight";
    ASSERT_TRUE(s.H().Tap(button)) << "beat " << i;
    clock += Stage::DT;
  }
  s.H().StepSeconds(12);
  ASSERT_TRUE(s.H().IsShown("ResultComboValue"));
  EXPECT_EQ(s.H().Label("ResultComboValue"), run.maxCombo);
  EXPECT_EQ(s.H().Device().vibrations, run.vibrations);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlayManager,
    ::testing::Values(StageRun{"AllRight", "RRRRRRR", true, "7", 7},
                      StageRun{"AWrongAnswerBreaksAComboOfFive", "RRRRRWRR", true, "5", 7},
                      StageRun{"AMissBreaksAComboOfFive", "RRRRR-RR", true, "5", 7},
                      StageRun{"TheLongerRunAfterABreakCounts", "RRW-RRRR", true, "4", 6},
                      StageRun{"NoVibrationWhenItIsOff", "RRRW", false, "3", 0}),
    [](const ::testing::TestParamInfo<StageRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolvani::testing
