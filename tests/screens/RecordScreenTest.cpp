#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "GameHarness.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Widgets.h"
#include "screens/DailyBarChart.h"
#include "screens/RecordManager.h"
#include "screens/RecordReport.h"

namespace {

using zolvani::RecordManager;
using zolvani::testing::GameHarness;
namespace Keys = zolvani::PrefsKeys;

using zolvani::testing::LocalNoon;

class RecordScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { UseToday(2026, 12, 23); }
  void TearDown() override { Keys::SetClock({}); }
  static void UseToday(int year, int month, int day) {
    const std::time_t now = LocalNoon(year, month, day);
    Keys::SetClock([now] { return now; });
  }
  void Open() {
    ASSERT_TRUE(game.LoadScene("Record")) << game.Engine().LastError();
    game.Step(2);
  }
  engine::Object* Content() const { return game.Find("Content"); }
  // The label at `path` inside the i-th daily row.
  std::string RowLabel(size_t i, const char* path) const {
    auto& rows = Content()->Children();
    if (i >= rows.size()) return "<no row>";
    engine::Object* o = rows[i]->FindChild(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<missing ") + path + ">";
  }
  engine::ScrollSnap& List() const { return *Content()->GetComponent<engine::ScrollSnap>(); }
  zolvani::DailyBarChart& Chart() const {
    return *game.Find("DailyChart")->GetComponent<zolvani::DailyBarChart>();
  }

  GameHarness game;
};

TEST_F(RecordScreenTest, NothingStoredShowsZerosAndThirtyOneDaysEndingToday) {
  Open();
  for (const char* total : {"TotalSumValue", "TotalElement2NameValue", "TotalFormula2NameValue",
                            "TotalName2ElementValue", "TotalName2FormulaValue"})
    EXPECT_EQ(game.Label(total), "0") << total;
  ASSERT_EQ(Content()->Children().size(), 31u);
  EXPECT_EQ(RowLabel(0, "DayText"), "2026/11/23");
  EXPECT_EQ(RowLabel(15, "DayText"), "2026/12/08");
  EXPECT_EQ(RowLabel(30, "DayText"), "2026/12/23");
  for (size_t i = 0; i < 31; ++i)
    for (const char* value : {"DaySumValue", "Row1/DayElement2NameValue", "Row1/DayName2ElementValue",
                              "Row2/DayFormula2NameValue", "Row2/DayName2FormulaValue"})
      EXPECT_EQ(RowLabel(i, value), "0") << "row " << i << " " << value;
  EXPECT_EQ(List().CurrentPanel(), 30) << "the list opens on today";
  EXPECT_EQ(game.Device().errors, std::vector<std::string>{});
}

TEST_F(RecordScreenTest, StoredCountsFillTheirDaysAndTotalsOnly) {
  auto& prefs = game.Prefs();
  prefs.SetInt("1_total", 40);
  prefs.SetInt("2_total", 7);
  prefs.SetInt("3_total", 12);
  prefs.SetInt("4_total", 1);
  prefs.SetInt("1_20261223", 3);  // today
  prefs.SetInt("2_20261223", 4);
  prefs.SetInt("3_20261223", 5);
  prefs.SetInt("4_20261223", 6);
  prefs.SetInt("2_20261123", 9);   // 30 days ago: the first row
  prefs.SetInt("1_20261122", 20);  // 31 days ago: only in the totals
  prefs.SetInt("3_20261224", 11);  // tomorrow (the clock was moved back): not shown
  Open();

  EXPECT_EQ(game.Label("TotalSumValue"), "60");
  EXPECT_EQ(game.Label("TotalElement2NameValue"), "40");
  EXPECT_EQ(game.Label("TotalFormula2NameValue"), "7");
  EXPECT_EQ(game.Label("TotalName2ElementValue"), "12");
  EXPECT_EQ(game.Label("TotalName2FormulaValue"), "1");

  // The first line pairs the element types (1 and 3), the second the formula types (2 and 4).
  EXPECT_EQ(RowLabel(30, "Row1/DayElement2NameValue"), "3");
  EXPECT_EQ(RowLabel(30, "Row2/DayFormula2NameValue"), "4");
  EXPECT_EQ(RowLabel(30, "Row1/DayName2ElementValue"), "5");
  EXPECT_EQ(RowLabel(30, "Row2/DayName2FormulaValue"), "6");
  EXPECT_EQ(RowLabel(30, "DaySumValue"), "18");
  EXPECT_EQ(RowLabel(0, "DayText"), "2026/11/23");
  EXPECT_EQ(RowLabel(0, "Row2/DayFormula2NameValue"), "9");
  EXPECT_EQ(RowLabel(0, "DaySumValue"), "9");
  for (size_t i = 0; i < Content()->Children().size(); ++i) {
    EXPECT_NE(RowLabel(i, "DayText"), "2026/11/22");
    EXPECT_NE(RowLabel(i, "DayText"), "2026/12/24");
  }
  long long shown = 0;
  for (size_t i = 0; i < 31; ++i) shown += std::stoll(RowLabel(i, "DaySumValue"));
  EXPECT_EQ(shown, 27) << "only the 31 days ending today count in the rows";

  // The chart draws the same sums; today's bar stands apart.
  ASSERT_EQ(Chart().Sums().size(), 31u);
  EXPECT_EQ(Chart().Sums().front(), 9);
  EXPECT_EQ(Chart().Sums().back(), 18);
  EXPECT_EQ(Chart().ScaleTopValue(), 20);
  auto* today = Chart().BarFill(30)->GetComponent<engine::Image>();
  auto* first = Chart().BarFill(0)->GetComponent<engine::Image>();
  EXPECT_NE(today->color, first->color);
  EXPECT_GT(Chart().BarFill(30)->Rect().size.y, Chart().BarFill(0)->Rect().size.y);
  EXPECT_FALSE(Chart().BarFill(1)->ActiveSelf()) << "a day without answers has no bar";
}

TEST_F(RecordScreenTest, RowDatesKeepTwoDigitsAcrossMonthAndYearEnds) {
  UseToday(2027, 1, 5);
  Open();
  ASSERT_EQ(Content()->Children().size(), 31u);
  EXPECT_EQ(RowLabel(0, "DayText"), "2026/12/06");
  EXPECT_EQ(RowLabel(25, "DayText"), "2026/12/31");
  EXPECT_EQ(RowLabel(26, "DayText"), "2027/01/01");
  EXPECT_EQ(RowLabel(30, "DayText"), "2027/01/05");
}

TEST(RecordDayLabelTest, CutsTheStoredDateIntoYearMonthAndDay) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"20261223", "2026/12/23"}, {"20270105", "2027/01/05"},
      {"19991231", "1999/12/31"}, {"", ""},  // nothing to cut: shown as it is
      {"2026123", "2026123"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordManager::DayLabel(c.stored), c.shown) << c.stored;
}

TEST_F(RecordScreenTest, LabelsComeFromTheCatalogueInTheCurrentLanguage) {
  struct Label {
    const char* object;  // a scene object, or a path inside a daily row
    bool inRow;
    const char* japanese;
    const char* english;
  };
  const Label labels[] = {
      {"TotalLabel", false, "今まで解いた問題の数", "Record"},
      {"DailyLabel", false, "日別 (30日間)", "Daily (30 days)"},
      {"TitleButtonText", false, "戻る", "Back"},
      {"TotalSumText", false, "合計", "Total"},
      {"TotalElement2NameText", false, "元素記号", "Element\nsymbol"},
      {"TotalFormula2NameText", false, "化学式", "Chemical\nformula"},
      {"TotalName2ElementText", false, "元素名", "Element\nname"},
      {"TotalName2FormulaText", false, "化学式名", "Chemical\nformula name"},
      {"DaySumText", true, "合計", "Total"},
      {"Row1/DayElement2NameText", true, "元素記号", "Element\nsymbol"},
      {"Row2/DayFormula2NameText", true, "化学式", "Chemical\nformula"},
      {"Row1/DayName2ElementText", true, "元素名", "Element\nname"},
      {"Row2/DayName2FormulaText", true, "化学式名", "Chemical\nformula name"},
  };
  for (bool japanese : {true, false}) {
    zolvani::SettingsData::Entity().isJapanese = japanese;
    Open();
    for (const Label& l : labels) {
      const std::string shown = l.inRow ? RowLabel(3, l.object) : game.Label(l.object);
      EXPECT_EQ(shown, japanese ? l.japanese : l.english) << l.object;
    }
  }
}

TEST_F(RecordScreenTest, PagesTurnOneDayAtATimeAndTheChartFollows) {
  Open();
  EXPECT_EQ(Chart().Highlighted(), 30);
  game.Key("Left");  // the previous-day button's key
  game.Step(2);
  EXPECT_EQ(List().CurrentPanel(), 29);
  EXPECT_EQ(Chart().Highlighted(), 29);
  for (int i = 0; i < 40; ++i) game.Tap("PreviousDayButton");
  EXPECT_EQ(List().CurrentPanel(), 0) << "swiping back stops at 30 days ago";
  game.Tap("NextDayButton");
  EXPECT_EQ(List().CurrentPanel(), 1);

  // Tapping a bar opens its day.
  ASSERT_TRUE(game.Tap(Chart().BarButton(12)->Name()));
  game.Step(30);
  EXPECT_EQ(List().CurrentPanel(), 12);
  EXPECT_EQ(Chart().Highlighted(), 12);
  EXPECT_EQ(RowLabel(12, "DayText"), "2026/12/05");
  // A swipe on the list turns one page too.
  engine::Rect r = game.Find("Scroll-Snap")->ScreenRect();
  game.Engine().PushInput({engine::InputEvent::Type::POINTER_DOWN, {r.cx + 100, r.cy}});
  game.Engine().PushInput({engine::InputEvent::Type::POINTER_MOVE, {r.cx - 60, r.cy}});
  game.Engine().PushInput({engine::InputEvent::Type::POINTER_UP, {r.cx - 60, r.cy}});
  game.Step(2);
  EXPECT_EQ(List().CurrentPanel(), 13);
}

// The chart is one keyboard stop: Tab comes in on the chosen day and goes on past it, ← and → in it
// choose days as a tap on their bars does, and outside it they still turn the pages.
TEST_F(RecordScreenTest, TheChartIsOneKeyboardStopWhoseArrowsChooseTheDay) {
  Open();
  auto focused = [&] {
    const engine::Object* o = game.Engine().Focused();
    return o ? o->Name() : std::string("nothing");
  };
  // Once round with Tab, from the first control back to it.
  game.Key("Tab");
  const std::string first = focused();
  std::vector<std::string> round{first};
  for (int i = 0; i < 64; ++i) {
    game.Key("Tab");
    if (focused() == first) break;
    round.push_back(focused());
  }
  std::string all;
  for (auto& n : round) all += n + " ";
  EXPECT_LE(round.size(), 12u) << all;
  EXPECT_EQ(std::count_if(round.begin(), round.end(), [](auto& n) { return n.starts_with("DailyChartBar"); }),
            1)
      << all;
  const auto back = std::find(round.begin(), round.end(), "TitleButton") - round.begin();
  const auto chart = std::find(round.begin(), round.end(), "DailyChartBar30") - round.begin();
  ASSERT_LT(chart, static_cast<long>(round.size())) << "Tab enters on today, the day shown: " << all;
  ASSERT_LT(back, static_cast<long>(round.size())) << all;

  // Into the chart from the way back, then two days back and one on.
  while (focused() != "TitleButton") game.Key("Tab");
  while (focused() != "DailyChartBar30") game.Key("Tab");
  game.Key("Left");
  game.Key("Left");
  game.Key("Right");
  game.Step(30);
  EXPECT_EQ(focused(), "DailyChartBar29");
  EXPECT_EQ(Chart().Highlighted(), 29);
  EXPECT_EQ(List().CurrentPanel(), 29);
  EXPECT_EQ(RowLabel(29, "DayText"), "2026/12/22");
  const engine::Rect page = Content()->Children()[29]->ScreenRect(),
                     list = game.Find("Scroll-Snap")->ScreenRect();
  EXPECT_NEAR(page.cx, list.cx, 1) << "the chosen day's page is the one on show";

  // Out and back in with Shift+Tab and Tab: in again on the chosen day.
  game.Key("Tab", true);
  EXPECT_EQ(focused(), round[static_cast<size_t>(chart) - 1]);
  game.Key("Tab");
  EXPECT_EQ(focused(), "DailyChartBar29");
  game.Key("Tab");
  EXPECT_EQ(focused(), round[(static_cast<size_t>(chart) + 1) % round.size()]);

  // Off the chart, ← turns the page as before, and the chart is entered on that day.
  game.Key("Left");
  game.Step(30);
  EXPECT_EQ(List().CurrentPanel(), 28);
  game.Key("Tab", true);
  EXPECT_EQ(focused(), "DailyChartBar28");
  // The far end stays put.
  for (int i = 0; i < 40; ++i) game.Key("Left");
  game.Step(30);
  EXPECT_EQ(focused(), "DailyChartBar0");
  EXPECT_EQ(List().CurrentPanel(), 0);
}

TEST_F(RecordScreenTest, BackLoadsTheTitleAtOnce) {
  Open();
  ASSERT_TRUE(game.Tap("TitleButton"));
  game.Step(1);
  EXPECT_EQ(game.SceneName(), "Title");
}

TEST_F(RecordScreenTest, SaveReportWritesTheFileInTheDataFolderAndSaysWhereUntilClosed) {
  game.Prefs().SetInt(Keys::Total(2), 42);
  Open();
  EXPECT_FALSE(game.IsShown("ReportPanel"));
  ASSERT_TRUE(game.Tap("ReportButton"));
  game.Step(1);
  const std::string path = game.DataDir() + "/" + zolvani::RecordReport::FileName();
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  EXPECT_TRUE(game.IsShown("ReportPanel"));
  EXPECT_NE(game.Label("ReportText").find(path), std::string::npos) << game.Label("ReportText");
  game.Key("Escape");  // the panel's own button takes the key, not the screen's back button
  game.Step(1);
  EXPECT_FALSE(game.IsShown("ReportPanel"));
  EXPECT_EQ(game.SceneName(), "Record");
}

TEST_F(RecordScreenTest, TheStudyListOpensFromTheRecord) {
  Open();
  ASSERT_TRUE(game.Tap("StudyListButton"));
  game.Step(2);
  EXPECT_EQ(game.SceneName(), "StudyList");
}

TEST(DailyBarChartTest, ScaleTopIsARoundFigureAtOrAboveTheBusiestDay) {
  struct Case {
    long long most;
    int top;
  };
  const Case cases[] = {{0, 10},  {1, 10},   {10, 10},   {11, 20},   {20, 20},
                        {21, 50}, {99, 100}, {101, 200}, {499, 500}, {2000000001LL, 2000000000}};
  for (const Case& c : cases) EXPECT_EQ(zolvani::DailyBarChart::ScaleTop(c.most), c.top) << c.most;
}

}  // namespace
