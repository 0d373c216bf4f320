#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"
#include "play/AnswerButtonEffects.h"
#include "play/MissBook.h"
#include "play/MissLog.h"
#include "quiz/Quiz.h"
#include "social/AdInterstitial.h"

namespace zolvani {

class QuizMaker;
class QuizMakerChemicalQuiz;

// Practice mode ("ModeAScene"): the stage's questions one after another, without music timing,
// after the player has picked a question type. Every right answer is stored at once.
class GameManagerModeA : public AbstractGameManager {
 public:
  static constexpr const char* SCENE_NAME = "ModeAScene";
  static constexpr const char* MUSIC_PREFIX = "Music/Music_";
  static constexpr float BEFORE_AD_SECONDS = 2.0f;

  GameManagerModeA();
  ~GameManagerModeA() override;
  const char* TypeName() const override { return "GameManagerModeA"; }

  void Start() override;

  // Buttons.
  void ConfirmQuizType();
  void OnSelectedQuizType(int quizType);
  void OnQuitButton();
  void Play();
  void Pause();

  void JudgeAnswer(const std::string& answerString, engine::Object& optionButton) override;
  virtual void UpdateMaxCombo();

  const MissLog& Misses() const { return missLog; }
  // What a test reads of the round; the screen shows the rest.
  const std::string& Answer() const { return answer; }  // the right answer to the question on show
  int Score() const { return scoreValue; }
  engine::Handle Piece() const { return music; }  // the piece that plays behind the questions

 private:
  int optionNum = 2;
  int scoreValue = 0;
  engine::Handle music;
  std::unique_ptr<QuizMaker> maker;
  std::string answer;

  // The scene's objects; the labels with a catalogue entry are filled from it, also on a language change.
  engine::Need<engine::Text> scoreText{this, "ScoreText", "correctText"};
  engine::Need<engine::Text> maxComboText{this, "MaxComboText", "maxComboText"};
  engine::Need<engine::Text> cancelButtonText{this, "CancelButtonText", "nonRhythmCancelButtonText"};
  engine::Need<engine::Text> element2NameText{this, "Element2NameButtonText", "element2Name"};
  engine::Need<engine::Text> formula2NameText{this, "Formula2NameButtonText", "formula2Name"};
  engine::Need<engine::Text> name2ElementText{this, "Name2ElementButtonText", "name2Element"};
  engine::Need<engine::Text> name2FormulaText{this, "Name2FormulaButtonText", "name2Formula"};
  engine::Need<engine::Text> returnButtonText{this, "QuizTypeSelectPanel_ReturnButtonText", "backText"};
  engine::Need<engine::Text> scoreUI{this, "ScoreValue"};
  engine::Need<engine::Text> maxComboUI{this, "MaxComboValue"};
  engine::Need<engine::Text> hiyokoText{this, "HiyokoText"};
  engine::Need<SoundManager> soundManager{this, "SoundManager"};
  engine::Need<engine::Object> quizTypeSelectPanel{this, "QuizTypeSelectPanel"};
  engine::Need<engine::Text> question{this, "Question"};
  engine::NeedTagged<engine::Object> options{this, "Option"};
  engine::Need<engine::Object> comboLabel{this, "CurrentCombo"};
  engine::Need<engine::Object> scorePanel{this, "ScorePanel"};
  engine::Need<engine::Object> comboPanel{this, "ComboPanel"};
  engine::Need<engine::Object> questionWindowRow{this, "QuestionWindowRow"};
  engine::Need<engine::Object> optionPanel{this, "OptionPanel"};
  engine::Need<engine::Object> cancelButton{this, "CancelButton"};
  // Without one (or with its advert not ready) leaving goes straight back to the title.
  engine::Maybe<AdInterstitial> adInterstitial{this, "AdInterstitial"};
  // Set by the first press of a way out: a second press must not ask for a second advert.
  bool isMovingOtherScene = false;
  // Questions to ask before the normal draw (the record screen's words to practise), first one first.
  std::vector<MissBook::Entry> practiseFirst;

  void DisplayNextQuestion();
  bool IsCorrectCalc(const std::string& answerString) const;
  void ActionOnCorrect(engine::Object& optionButton);
  void ActionOnIncorrect(engine::Object& optionButton, const std::string& pressed);
  void CorrectButtonAction(engine::Object& optionButton);
  void ShowInterstitial();
  void Say(const std::string& text);

  AnswerButtonEffects buttonEffects;
  // The next question: the first still to practise, else the normal draw.
  Quiz NextQuiz();
  MissLog missLog;
  std::vector<std::unique_ptr<QuizMakerChemicalQuiz>> listMakers;  // by type, for the questions to practise
  Quiz asked;                                                      // the question on show
  int askings = 0;  // how many questions have been put so far: a question on show is one miss at most
};

}  // namespace zolvani
