#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"

namespace zolvani {
namespace {

std::tm Day(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  return t;
}

// Runs with the process in a fixed time zone and with a set clock; restores both afterwards.
class LocalClock {
 public:
  explicit LocalClock(const char* tz) {
    if (const char* old = std::getenv("TZ")) previous = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~LocalClock() {
    if (previous)
      setenv("TZ", previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    PrefsKeys::SetClock({});
  }

 private:
  std::optional<std::string> previous;
};

// Stored progress depends on these exact texts.
TEST(PrefsKeys, FixedKeysKeepTheirStoredNames) {
  EXPECT_STREQ(PrefsKeys::BGM_VOLUME, "Settings_BGMVolume");
  EXPECT_STREQ(PrefsKeys::SE_VOLUME, "Settings_SEVolume");
  EXPECT_STREQ(PrefsKeys::VIBRATION, "Settings_Vibration");
  EXPECT_STREQ(PrefsKeys::LANGUAGE, "Settings_Laungage");
  EXPECT_STREQ(PrefsKeys::ALREADY_REVIEW, "alreadyReview");
  EXPECT_EQ(PrefsKeys::DEFAULT_BGM_VOLUME, 0.5f);
  EXPECT_EQ(PrefsKeys::DEFAULT_SE_VOLUME, 0.5f);
  EXPECT_EQ(PrefsKeys::DEFAULT_VIBRATION, 1);
  EXPECT_EQ(PrefsKeys::DEFAULT_LANGUAGE, 1);
}

TEST(PrefsKeys, FormedKeys) {
  struct Case {
    std::string key, expected;
  };
  const Case cases[] = {
      {PrefsKeys::MusicUnlock(0), "Music_0_isUnLock"},
      {PrefsKeys::MusicUnlock(13), "Music_13_isUnLock"},
      {PrefsKeys::MusicUnlockPerform(4), "Music_4_isUnLock_perform"},
      {PrefsKeys::MusicUnlockPerform(10), "Music_10_isUnLock_perform"},
      {PrefsKeys::Total(1), "1_total"},
      {PrefsKeys::Total(4), "4_total"},
      {PrefsKeys::Daily(2, Day(2027, 1, 5)), "2_20270105"},  // January, single-digit day
      {PrefsKeys::Daily(1, Day(2026, 12, 31)), "1_20261231"},
      {PrefsKeys::Daily(3, Day(2028, 2, 29)), "3_20280229"},
      {PrefsKeys::Daily(4, Day(2030, 10, 1)), "4_20301001"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(PrefsKeys, TodayIsTheLocalCalendarDayOfTheClock) {
  LocalClock tokyo("JST-9");
  const std::time_t utcEvening = 1798747200;  // 2026-12-31 20:00 UTC: already 2027-01-01 in Tokyo
  PrefsKeys::SetClock([&] { return utcEvening; });
  EXPECT_EQ(PrefsKeys::DailyToday(1), "1_20270101");

  // A stage that ends just after local midnight counts towards the new day.
  const std::time_t beforeMidnight = 1798729199;  // 2026-12-31 23:59:59 in Tokyo
  PrefsKeys::SetClock([&] { return beforeMidnight; });
  EXPECT_EQ(PrefsKeys::DailyToday(2), "2_20261231");
  PrefsKeys::SetClock([&] { return beforeMidnight + 2; });
  EXPECT_EQ(PrefsKeys::DailyToday(2), "2_20270101");
}

TEST(PrefsKeys, DaysBackCrossMonthsYearsAndDaylightSavingChanges) {
  {
    LocalClock tokyo("JST-9");
    PrefsKeys::SetClock([] { return std::time_t{1798747200}; });  // 2027-01-01 05:00 in Tokyo
    EXPECT_EQ(PrefsKeys::DateText(PrefsKeys::LocalDaysAgo(0)), "20270101");
    EXPECT_EQ(PrefsKeys::DateText(PrefsKeys::LocalDaysAgo(1)), "20261231");
    EXPECT_EQ(PrefsKeys::DateText(PrefsKeys::LocalDaysAgo(30)), "20261202");
  }
  // Central Europe moves its clocks on 2027-03-28 and 2027-10-31: 31 days back from a minute after
  // midnight (2027-04-10) and an hour before it (2027-11-05) are still 31 consecutive days.
  for (std::time_t now : {std::time_t{1807308060}, std::time_t{1825452060}}) {
    LocalClock berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    PrefsKeys::SetClock([now] { return now; });
    std::vector<std::string> days;
    for (int back = 0; back < 31; ++back) days.push_back(PrefsKeys::DateText(PrefsKeys::LocalDaysAgo(back)));
    for (size_t i = 1; i < days.size(); ++i) {
      std::tm a{}, b{};
      strptime(days[i - 1].c_str(), "%Y%m%d", &a);
      strptime(days[i].c_str(), "%Y%m%d", &b);
      a.tm_hour = b.tm_hour = 12;
      a.tm_isdst = b.tm_isdst = -1;
      const double hours = std::difftime(std::mktime(&a), std::mktime(&b)) / 3600;
      EXPECT_NEAR(hours, 24, 1) << days[i - 1] << " then " << days[i];
    }
  }
}

TEST(PrefsKeys, WithoutASetClockTodayIsNow) {
  LocalClock utc("UTC0");
  auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return PrefsKeys::Daily(3, local);
  };
  const std::string before = today();
  const std::string key = PrefsKeys::DailyToday(3);
  const std::string after = today();  // the run may cross midnight
  EXPECT_TRUE(key == before || key == after) << key;
}

}  // namespace
}  // namespace zolvani
