#include "screens/RecordManager.h"

#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "screens/RecordReport.h"
#include "screens/StudyListManager.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

void SetText(engine::Object* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void RecordManager::Start() {
  InitLocalize();
  reportPanel->SetActive(false);
  scrollSnap = scrollSnapObject->GetComponentInChildren<engine::ScrollSnap>();
  DisplayTotalInfo();
  DisplayDailyInfo();
}

void RecordManager::InitLocalize() {
  // The labels name their catalogue entries (above) and were filled when the scene was built; the
  // language cannot change on this screen, but a refill keeps them true to the current one.
  Eng().RefreshTexts();
}

void RecordManager::DisplayTotalInfo() {
  auto& prefs = Eng().Prefs();
  const int t1 = prefs.GetInt(PrefsKeys::Total(1), 0);
  const int t2 = prefs.GetInt(PrefsKeys::Total(2), 0);
  const int t3 = prefs.GetInt(PrefsKeys::Total(3), 0);
  const int t4 = prefs.GetInt(PrefsKeys::Total(4), 0);
  // Sum in 64 bits: four huge counts must not wrap to a negative figure.
  SetText(totalSumValue.Get(), std::to_string(static_cast<long long>(t1) + t2 + t3 + t4));
  SetText(totalElement2NameValue.Get(), std::to_string(t1));
  SetText(totalFormula2Name.Get(), std::to_string(t2));
  SetText(totalName2Element.Get(), std::to_string(t3));
  SetText(totalName2Formula.Get(), std::to_string(t4));
}

std::string RecordManager::DayLabel(const std::string& d) {
  if (d.size() != 8) return d;
  return d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2);
}

std::array<int, 4> RecordManager::DayCounts(const std::tm& localDay) {
  auto& prefs = Eng().Prefs();
  std::array<int, 4> counts{};
  // The keys as the stage writes them, with the class bank's prefix when one is in use.
  for (int type = 1; type <= 4; ++type) counts[type - 1] = prefs.GetInt(PrefsKeys::Daily(type, localDay), 0);
  return counts;
}

void RecordManager::DisplayDailyInfo() {
  engine::Object* content = dailyContent.Get();
  for (int k = DAYS - 1; k >= 0; --k) {
    const std::tm day = PrefsKeys::LocalDaysAgo(k);
    const std::string d = PrefsKeys::DateText(day);
    const std::array<int, 4> c = DayCounts(day);
    engine::Object* row = Eng().Instantiate(dailyElementTemplate, {0, 0, 0});
    if (!row) return;  // the reason is logged; the totals still stand
    auto put = [row](const char* path, const std::string& text) { SetText(row->FindChild(path), text); };
    // The row's own labels name their catalogue entries in the template; the figures go in here.
    put("DayText", DayLabel(d));
    put("DaySumValue", std::to_string(static_cast<long long>(c[0]) + c[1] + c[2] + c[3]));
    put("Row1/DayElement2NameValue", std::to_string(c[0]));
    put("Row2/DayFormula2NameValue", std::to_string(c[1]));
    put("Row1/DayName2ElementValue", std::to_string(c[2]));
    put("Row2/DayName2FormulaValue", std::to_string(c[3]));
    row->SetName("DailyElement_" + d);
    if (content) row->SetParent(content, false);
    row->SetLocalScale({1, 1, 1});
  }
  if (scrollSnap) scrollSnap->SetPanelImmediately(DAYS - 1);
}

void RecordManager::OnTitleButton() {
  Eng().LoadScene("Title");
}

void RecordManager::OnPreviousDay() {
  if (scrollSnap) scrollSnap->PreviousPanel();
}

void RecordManager::OnNextDay() {
  if (scrollSnap) scrollSnap->NextPanel();
}

void RecordManager::OnStudyList() {
  Eng().LoadScene(StudyListManager::SCENE_NAME);
}

void RecordManager::OnSaveReport() {
  if (!Eng().HasPrefs()) return;
  const std::string path = Eng().GetDevice().DataFolder() + "/" + RecordReport::FileName();
  std::string error;
  if (RecordReport::Write(path, Eng().Prefs(), error)) {
    const bool downloaded = Eng().GetDevice().OfferDownload(path);
    reportText->text =
        LocalizeManager::GetText(downloaded ? "reportDownloadedText" : "reportSavedText") + "\n" + path;
  } else {
    Eng().GetDevice().LogError(error);
    reportText->text = LocalizeManager::GetText("reportFailedText") + "\n" + error;
  }
  reportPanel->SetActive(true);
}

void RecordManager::OnReportClose() {
  reportPanel->SetActive(false);
}

void RecordManager::OnPropertiesRead() {
  if (engine::Engine::Exists() && !engine::Engine::Get().GetResources().FindTemplate(dailyElementTemplate))
    throw engine::PropertyError("daily row template \"" + *dailyElementTemplate + "\" not found");
}

}  // namespace zolvani
