#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "managers/AbstractManager.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace zolvani {

class QuizMaker;

// The base of the three play managers: play status, combo with its popup, the stored counts of
// correct answers and the choice of question generator.
class AbstractGameManager : public AbstractManager {
 public:
  enum class GAME_STATUS : int { INIT = 0, PLAY = 1, RESULT = 2, STOP = 3 };
  static constexpr int COMBO_POPUP_FROM = 3;

  GAME_STATUS GetGameStatus() const { return gameStatus; }
  // Called by an answer button with its label text and the button itself.
  virtual void JudgeAnswer(const std::string& answer, engine::Object& optionButton) = 0;

  // A new generator for SettingsData's selectedQuizType.
  std::unique_ptr<QuizMaker> ChoiceQuizMaker() const;
  void UpdateCurrentCombo(int addValue);
  // The praise for a correct answer, by the combo already raised for it.
  const std::string& GetHiyokoTextOnCorrect() const;
  const std::string& ChoiceRhythmGoodSentense() const;
  // One more correct answer for today's and the all-time count of the current question type.
  void UpdateAnswerCounts();
  // Adds `count` to both keys of `quizType` and saves: what UpdateAnswerCounts does for one answer
  // and the rhythm stage does once for all of its hits.
  static void AddAnswerCounts(int quizType, int count);

  int CurrentCombo() const { return currentComboValue; }
  int MaxCombo() const { return maxComboValue; }
  // The combo popup's label object and its animation (Popup::BuildCombo, when the scene starts).
  void SetComboPopup(engine::Handle label, engine::TweenPtr move) {
    currentCombo = label;
    currentComboMove = std::move(move);
  }

 protected:
  int currentComboValue = 0;
  engine::Handle currentCombo;
  engine::TweenPtr currentComboMove;
  int maxComboValue = 0;
  GAME_STATUS gameStatus = GAME_STATUS::INIT;
};

}  // namespace zolvani
