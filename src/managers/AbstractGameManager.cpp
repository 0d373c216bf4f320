#include "managers/AbstractGameManager.h"

#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "text/LocalizeManager.h"

namespace zolvani {

std::unique_ptr<QuizMaker> AbstractGameManager::ChoiceQuizMaker() const {
  return std::make_unique<QuizMakerChemicalQuiz>(SettingsData::Entity().selectedQuizType);
}

void AbstractGameManager::UpdateCurrentCombo(int addValue) {
  currentComboValue += addValue;
  if (addValue > 0 && currentComboValue >= COMBO_POPUP_FROM) {
    if (auto* label = currentCombo ? currentCombo->GetComponent<engine::Text>() : nullptr)
      label->text = std::to_string(currentComboValue) + " Combo!";
    if (currentComboMove) currentComboMove->Restart();
  }
}

const std::string& AbstractGameManager::GetHiyokoTextOnCorrect() const {
  static const std::string empty;
  const auto& texts = LocalizeManager::GetHiyokoTextsOnCorrect();
  size_t index = 4;
  if (currentComboValue <= 2)
    index = 0;
  else if (currentComboValue <= 4)
    index = 1;
  else if (currentComboValue <= 6)
    index = 2;
  else if (currentComboValue <= 8)
    index = 3;
  return index < texts.size() ? texts[index] : empty;
}

const std::string& AbstractGameManager::ChoiceRhythmGoodSentense() const {
  return LocalizeManager::GetRhythmGoodSentense();
}

void AbstractGameManager::UpdateAnswerCounts() {
  AddAnswerCounts(SettingsData::Entity().selectedQuizType, 1);
}

void AbstractGameManager::AddAnswerCounts(int quizType, int count) {
  auto& prefs = engine::Engine::Get().Prefs();
  // One reading of the date for both keys, so a stage ending at midnight stays on one day.
  const std::string daily = PrefsKeys::DailyToday(quizType);
  const std::string total = PrefsKeys::Total(quizType);
  prefs.SetInt(daily, prefs.GetInt(daily, 0) + count);
  prefs.SetInt(total, prefs.GetInt(total, 0) + count);
  prefs.Save();
}

}  // namespace zolvani
