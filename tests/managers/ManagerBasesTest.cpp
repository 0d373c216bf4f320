#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Registry.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"
#include "play/Popup.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

// The smallest play manager: what the bases give, on a scene with the combo label and a button.
class ProbeManager : public AbstractGameManager {
 public:
  const char* TypeName() const override { return "ProbeManager"; }
  using AbstractGameManager::currentComboValue;  // the probe sets the combo directly
  void Start() override {
    if (engine::Object* label = engine::Engine::Get().Find("CurrentCombo")) Popup::BuildCombo(*this, *label);
  }
  void JudgeAnswer(const std::string&, engine::Object&) override {}
};

class ManagerBases : public ::testing::Test {
 protected:
  ManagerBases() {
    Write("scenes/Probe.json", R"({ "name": "Probe", "objects": [
        { "name": "GameManager", "components": ["ProbeManager"] },
        { "name": "CurrentCombo", "rect": { "pos": [0, 100], "size": [300, 80] }, "text": { "size": 40 } },
        { "name": "Button", "rect": { "size": [200, 80] }, "button": {} } ] })");
    GameHarness::Options o;
    o.extraRoots = {roots.Path()};
    h = std::make_unique<GameHarness>(o);
    h->Engine().GetRegistry().RegisterComponent<ProbeManager>("ProbeManager");
    EXPECT_TRUE(h->LoadScene("Probe")) << h->Engine().LastError();
    h->Step(1);
  }
  ~ManagerBases() override { PrefsKeys::SetClock({}); }
  void Write(const std::string& relative, const std::string& text) {
    auto p = std::filesystem::path(roots.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  ProbeManager& Manager() { return *h->Find("GameManager")->GetComponent<ProbeManager>(); }
  // Steps to `seconds` after `start` (whole frames of 1/100 s, so the 0.15 s steps are not blurred).
  void StepTo(float& clock, float seconds) {
    while (clock + 0.005f < seconds) {
      h->Step(1, 0.01f);
      clock += 0.01f;
    }
  }
  TempDir roots;
  std::unique_ptr<GameHarness> h;
};

TEST_F(ManagerBases, PraiseForARightAnswerRisesWithTheCombo) {
  const std::pair<int, size_t> bands[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2},
                                          {6, 2}, {7, 3}, {8, 3}, {9, 4}, {40, 4}};
  for (bool japanese : {false, true}) {
    SettingsData::Entity().isJapanese = japanese;
    const auto& praise = LocalizeManager::GetHiyokoTextsOnCorrect();
    ASSERT_EQ(praise.size(), 5u);
    for (auto [combo, text] : bands) {
      Manager().currentComboValue = combo;
      EXPECT_EQ(Manager().GetHiyokoTextOnCorrect(), praise[text]) << "combo " << combo << " jp " << japanese;
    }
  }
}

TEST_F(ManagerBases, TheComboPopsUpFromThreeAndNotOnAReset) {
  engine::Object& label = *h->Find("CurrentCombo");
  const float home = label.LocalPosition().y;
  EXPECT_EQ(label.LocalScale().x, 0) << "hidden until the first popup";
  float clock = 0;
  for (int combo = 1; combo <= 2; ++combo) {
    Manager().UpdateCurrentCombo(1);
    StepTo(clock, clock + 0.1f);
    EXPECT_EQ(label.LocalScale().x, 0) << "combo " << combo;
    EXPECT_EQ(h->Label("CurrentCombo"), "") << "combo " << combo;
  }
  Manager().UpdateCurrentCombo(1);
  EXPECT_EQ(h->Label("CurrentCombo"), "3 Combo!");
  clock = 0;
  StepTo(clock, 0.3f);
  EXPECT_EQ(label.LocalScale().x, 1);
  EXPECT_GT(label.LocalPosition().y, home + 10) << "floats up";
  EXPECT_LT(label.LocalPosition().y, home + 70);
  // A new popup during one starts over from the bottom.
  Manager().UpdateCurrentCombo(1);
  EXPECT_EQ(h->Label("CurrentCombo"), "4 Combo!");
  StepTo(clock, 0.32f);
  EXPECT_LT(label.LocalPosition().y, home + 10);
  StepTo(clock, 1.0f);
  EXPECT_EQ(label.LocalScale().x, 0) << "hidden after 0.6 s";
  EXPECT_NEAR(label.LocalPosition().y, home, 0.01f) << "and back where it started";
  // A miss resets the combo by minus its value: nothing shows.
  Manager().UpdateCurrentCombo(-Manager().currentComboValue);
  EXPECT_EQ(Manager().currentComboValue, 0);
  StepTo(clock, 1.1f);
  EXPECT_EQ(label.LocalScale().x, 0);
  EXPECT_EQ(h->Label("CurrentCombo"), "4 Combo!");
}

TEST_F(ManagerBases, AFlashedButtonBlinksEveryFifteenHundredthsUntilItGoes) {
  engine::Object& button = *h->Find("Button");
  Manager().FlashObject(button);
  float clock = 0;
  // Full size first, then gone and back every 0.15 s.
  const std::pair<float, float> samples[] = {{0.01f, 1}, {0.14f, 1}, {0.16f, 0}, {0.29f, 0}, {0.31f, 1},
                                             {0.44f, 1}, {0.46f, 0}, {1.51f, 1}, {1.66f, 0}};
  for (auto [at, scale] : samples) {
    StepTo(clock, at);
    EXPECT_EQ(button.LocalScale().x, scale) << "at " << at << " s";
  }
  h->Engine().Destroy(button);
  StepTo(clock, 2.0f);  // the blinking dies with it
  EXPECT_EQ(h->Find("Button"), nullptr);
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST_F(ManagerBases, RightAnswersAreCountedForTheDayAndInAll) {
  SettingsData::Entity().selectedQuizType = 2;
  std::time_t now = LocalTime(2026, 3, 31, 23, 59);
  PrefsKeys::SetClock([&now] { return now; });
  Manager().UpdateAnswerCounts();
  Manager().UpdateAnswerCounts();
  now = LocalTime(2026, 4, 1, 0, 1);  // past midnight, into a new month
  Manager().UpdateAnswerCounts();
  h->ReopenPrefs();  // as the next run of the game finds them
  struct Key {
    const char* key;
    int count;
  };
  const Key keys[] = {
      {"2_20260331", 2}, {"2_20260401", 1}, {"2_total", 3}, {"1_total", 0}, {"1_20260331", 0}};
  for (const auto& k : keys) EXPECT_EQ(h->Prefs().GetInt(k.key, 0), k.count) << k.key;
}

}  // namespace
}  // namespace zolvani::testing
