#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace zolvani {

// Every key of the preferences store is formed here. Stored data depends on these exact names
// (the misspelt "Settings_Laungage" included), so never change one.
namespace PrefsKeys {

inline constexpr const char* BGM_VOLUME = "Settings_BGMVolume";
inline constexpr const char* SE_VOLUME = "Settings_SEVolume";
inline constexpr const char* VIBRATION = "Settings_Vibration";
inline constexpr const char* LANGUAGE = "Settings_Laungage";
inline constexpr const char* ALREADY_REVIEW = "alreadyReview";
// The player's own timing, from the calibration screen: how many milliseconds after the beat they
// press when they press in time with what they hear. Absent means 0, judging as it always was.
inline constexpr const char* TIMING_OFFSET = "Settings_TimingOffset";
inline constexpr int TIMING_OFFSET_LIMIT = 300;  // the stored value lies in [-limit, +limit]

// A stored timing offset as the stage uses it: clamped to the limit, so a hand-edited store cannot
// shift the judging by more than a beat's window.
int ClampTimingOffset(int milliseconds);

// Defaults on read.
inline constexpr float DEFAULT_BGM_VOLUME = 0.5f;
inline constexpr float DEFAULT_SE_VOLUME = 0.5f;
inline constexpr int DEFAULT_VIBRATION = 1;
inline constexpr int DEFAULT_LANGUAGE = 1;

// "Music_" + n + "_isUnLock": 1 once piece n is unlocked.
std::string MusicUnlock(int musicNo);
// "Music_" + n + "_isUnLock_perform": 1 while the unlock of piece n is still to be announced.
std::string MusicUnlockPerform(int musicNo);
// Answer counts of a class's own question bank are kept apart from the shipped bank's: while a
// prefix is set, Daily and Total start with it. "" (the shipped bank) gives the keys as they are.
void SetBankPrefix(std::string prefix);
// "t_yyyyMMdd" for the given local day.
std::string Daily(int quizType, const std::tm& localDay);
// The same for today, by the clock below.
std::string DailyToday(int quizType);
// "t_total".
std::string Total(int quizType);
// "yyyyMMdd" of a local day.
std::string DateText(const std::tm& localDay);

// The clock that decides "today": the system clock unless a test sets another. The local
// calendar day of the returned time is used.
using Clock = std::function<std::time_t()>;
void SetClock(Clock clock);  // an empty clock restores the system clock
std::tm LocalToday();
// The local calendar day `days` before today (0: today), for the record screen's list of days.
std::tm LocalDaysAgo(int days);

}  // namespace PrefsKeys
}  // namespace zolvani
