#include "managers/AbstractGameManager.h"

#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {
constexpr float POPUP_RISE = 70.0f;
constexpr float POPUP_SECONDS = 0.6f;
}  // namespace

std::unique_ptr<QuizMaker> AbstractGameManager::ChoiceQuizMaker() const {
  return std::make_unique<QuizMakerChemicalQuiz>(SettingsData::Entity().selectedQuizType);
}

void AbstractGameManager::UpdateCurrentCombo(int addValue) {
  currentComboValue += addValue;
  if (addValue > 0 && currentComboValue >= COMBO_POPUP_FROM) {
    if (currentCombo) currentCombo->text = std::to_string(currentComboValue) + " Combo!";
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

engine::TweenPtr AbstractGameManager::BuildPopup(engine::Object& label, engine::Object& owner,
                                                 std::function<void()> before) {
  auto& tweens = engine::Engine::Get().GetTweens();
  engine::Handle target = label.GetHandle();
  auto sequence = tweens.Sequence();
  if (before) sequence->AppendCallback(std::move(before));
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({1, 1, 1});
  });
  sequence->Append(tweens.LocalMoveBy(label, {0, POPUP_RISE, 0}, POPUP_SECONDS));
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({0, 0, 0});
  });
  sequence->Append(tweens.LocalMoveBy(label, {0, -POPUP_RISE, 0}, 0));
  sequence->Pause();
  sequence->SetAutoKill(false);
  sequence->SetLink(owner);
  label.SetLocalScale({0, 0, 0});
  return sequence;
}

void AbstractGameManager::BuildComboPopup() {
  engine::Object* label = engine::Engine::Get().Find("CurrentCombo");
  if (!label) return;
  currentCombo = label->GetComponent<engine::Text>();
  currentComboMove = BuildPopup(*label, GetObject());
}

}  // namespace zolvani
