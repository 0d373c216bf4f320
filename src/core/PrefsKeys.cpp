#include "core/PrefsKeys.h"

#include <cstdio>
#include <utility>

namespace zolvani::PrefsKeys {

namespace {
Clock& CurrentClock() {
  static Clock clock;
  return clock;
}
std::string& BankPrefix() {
  static std::string prefix;
  return prefix;
}
}  // namespace

std::string MusicUnlock(int musicNo) {
  return "Music_" + std::to_string(musicNo) + "_isUnLock";
}

std::string MusicUnlockPerform(int musicNo) {
  return MusicUnlock(musicNo) + "_perform";
}

std::string DateText(const std::tm& localDay) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", localDay.tm_year + 1900, localDay.tm_mon + 1,
                localDay.tm_mday);
  return text;
}

int ClampTimingOffset(int milliseconds) {
  return milliseconds < -TIMING_OFFSET_LIMIT  ? -TIMING_OFFSET_LIMIT
         : milliseconds > TIMING_OFFSET_LIMIT ? TIMING_OFFSET_LIMIT
                                              : milliseconds;
}

void SetBankPrefix(std::string prefix) {
  BankPrefix() = std::move(prefix);
}

std::string Daily(int quizType, const std::tm& localDay) {
  return BankPrefix() + std::to_string(quizType) + "_" + DateText(localDay);
}

std::string DailyToday(int quizType) {
  return Daily(quizType, LocalToday());
}

std::string Total(int quizType) {
  return BankPrefix() + std::to_string(quizType) + "_total";
}

void SetClock(Clock clock) {
  CurrentClock() = std::move(clock);
}

std::tm LocalToday() {
  const Clock& clock = CurrentClock();
  const std::time_t now = clock ? clock() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::tm LocalDaysAgo(int days) {
  std::tm day = LocalToday();
  // Count back from noon so that a daylight-saving change can never skip or repeat a day.
  day.tm_hour = 12;
  day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  day.tm_mday -= days;
  std::mktime(&day);
  return day;
}

}  // namespace zolvani::PrefsKeys
