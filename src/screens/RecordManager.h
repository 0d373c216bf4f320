#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "managers/AbstractManager.h"

namespace engine {
class ScrollSnap;
}

namespace zolvani {

// The record screen: all-time correct answers per question type with their sum, and one page per
// day for the last 31 days (30 days ago through today), opening on today. It only reads the store.
class RecordManager : public AbstractManager {
 public:
  static constexpr int DAYS = 31;
  static constexpr const char* DAILY_ELEMENT_TEMPLATE = "Prefabs/DailyElement";

  const char* TypeName() const override { return "RecordManager"; }
  void Start() override;

  // Back to the title at once.
  void OnTitleButton();
  // One day back or on (the arrow buttons beside the list).
  void OnPreviousDay();
  void OnNextDay();

  // "yyyyMMdd" -> "yyyy/MM/dd"; anything else is shown as it is.
  static std::string DayLabel(const std::string& date);
  // The four types' counts of a stored day ("yyyyMMdd"), in type order 1 to 4.
  static std::array<int, 4> DayCounts(const std::string& date);

  engine::Handle totalSumValue;
  engine::Handle totalElement2NameValue;
  engine::Handle totalName2Element;
  engine::Handle totalFormula2Name;
  engine::Handle totalName2Formula;
  engine::ScrollSnap* scrollSnap = nullptr;
  engine::Handle dailyContent;
  std::string dailyElementTemplate = DAILY_ELEMENT_TEMPLATE;

 private:
  void InitLocalize();
  void DisplayTotalInfo();
  void DisplayDailyInfo();
};

}  // namespace zolvani
