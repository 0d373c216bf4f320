#pragma once
#include <array>
#include <ctime>
#include <string>

#include "engine/Object.h"
#include "engine/Properties.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"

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
  // The study list of the bank in use.
  void OnStudyList();
  // Writes the record as a spreadsheet file in the data folder and says where; the panel's button
  // closes the message.
  void OnSaveReport();
  void OnReportClose();

  // "yyyyMMdd" -> "yyyy/MM/dd"; anything else is shown as it is.
  static std::string DayLabel(const std::string& date);
  // The four types' counts of a local day in the bank in use, in type order 1 to 4.
  static std::array<int, 4> DayCounts(const std::tm& localDay);

 private:
  // What the scene holds, and the catalogue entry of each label.
  engine::Need<engine::Text> totalLabel{this, "TotalLabel", "recordLabel"};
  engine::Need<engine::Text> dailyLabel{this, "DailyLabel", "dailyLabel"};
  engine::Need<engine::Text> titleButtonText{this, "TitleButtonText", "backText"};
  engine::Need<engine::Text> totalSumText{this, "TotalSumText", "totalSumLabel"};
  engine::Need<engine::Text> totalElement2NameText{this, "TotalElement2NameText", "element2NameWithNewLine"};
  engine::Need<engine::Text> totalFormula2NameText{this, "TotalFormula2NameText", "formula2NameWithNewLine"};
  engine::Need<engine::Text> totalName2ElementText{this, "TotalName2ElementText", "name2ElementWithNewLine"};
  engine::Need<engine::Text> totalName2FormulaText{this, "TotalName2FormulaText", "name2FormulaWithNewLine"};
  engine::Need<engine::Text> totalSumValue{this, "TotalSumValue"};
  engine::Need<engine::Text> totalElement2NameValue{this, "TotalElement2NameValue"};
  engine::Need<engine::Text> totalName2Element{this, "TotalName2ElementValue"};
  engine::Need<engine::Text> totalFormula2Name{this, "TotalFormula2NameValue"};
  engine::Need<engine::Text> totalName2Formula{this, "TotalName2FormulaValue"};
  engine::Need<engine::Object> scrollSnapObject{this, "Scroll-Snap"};
  engine::Need<engine::Object> dailyContent{this, "Content"};
  engine::Need<engine::Object> reportPanel{this, "ReportPanel"};
  engine::Need<engine::Text> reportText{this, "ReportText"};
  engine::ScrollSnap* scrollSnap = nullptr;  // on "Scroll-Snap" or below it (its "Content")
  engine::Property<std::string> dailyElementTemplate{this, "dailyElementTemplate", DAILY_ELEMENT_TEMPLATE};
  // Without its row template the screen could show no day: refuse the scene instead.
  void OnPropertiesRead() override;

 private:
  void InitLocalize();
  void DisplayTotalInfo();
  void DisplayDailyInfo();
};

}  // namespace zolvani
