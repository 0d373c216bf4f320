#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StageFixture.h"
#include "core/PrefsKeys.h"
#include "quiz/QuestionBank.h"
#include "screens/DailyBarChart.h"
#include "screens/RecordManager.h"

namespace zolvani::testing {
namespace {

// A class's bank for the test's life; the shipped one again afterwards.
struct ClassBank {
  ClassBank() {
    std::ostringstream why;
    used = QuestionBank::UseFile(ZOLVANI_FIXTURES_DIR "/banks/class.txt", why);
    EXPECT_TRUE(used) << why.str();
  }
  ~ClassBank() { QuestionBank::UseShipped(); }
  bool used = false;
};

std::string DayLabel(GameHarness& h, const std::string& row, const char* path) {
  engine::Object* day = h.Find(row);
  engine::Object* o = day ? day->FindChild(path) : nullptr;
  auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<missing>";
}

// What a stage of a class's bank stores is what the record screen shows of it: the totals, today's
// page and today's bar, and none of the shipped bank's answers of the same day.
TEST(StageRecord, AClassBankStageShowsOnTheRecordsTotalsTodaysPageAndChart) {
  ClassBank bank;
  ASSERT_TRUE(bank.used);
  Stage s("2.0,3.0,4.0");
  // The shipped bank's answers of today, kept apart.
  s.H().Prefs().SetInt("1_total", 50);
  s.H().Prefs().SetInt("1_" + PrefsKeys::DateText(PrefsKeys::LocalToday()), 50);
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (float beat : {2.0f, 3.0f, 4.0f}) {
    s.StepToClock(beat);
    s.Press(true);
  }
  ASSERT_EQ(s.State(), Stage::Status::RESULT);

  ASSERT_TRUE(s.H().LoadScene("Record")) << s.H().Engine().LastError();
  s.H().Step(2);
  EXPECT_EQ(s.H().Label("TotalElement2NameValue"), "3");
  EXPECT_EQ(s.H().Label("TotalSumValue"), "3");
  const std::string today = "DailyElement_" + PrefsKeys::DateText(PrefsKeys::LocalToday());
  EXPECT_EQ(DayLabel(s.H(), today, "Row1/DayElement2NameValue"), "3");
  EXPECT_EQ(DayLabel(s.H(), today, "DaySumValue"), "3");
  auto* chart = s.H().Find("DailyChart")->GetComponent<DailyBarChart>();
  ASSERT_EQ(chart->Sums().size(), static_cast<size_t>(RecordManager::DAYS));
  EXPECT_EQ(chart->Sums().back(), 3);
  EXPECT_TRUE(chart->BarFill(RecordManager::DAYS - 1)->ActiveSelf());
}

}  // namespace
}  // namespace zolvani::testing
