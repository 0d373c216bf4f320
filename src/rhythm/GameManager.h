#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "managers/AbstractGameManager.h"
#include "play/AnswerButtonEffects.h"
#include "play/Lane.h"
#include "quiz/Quiz.h"

namespace engine {
class Text;
}

namespace zolvani {

class Music;
class QuizMaker;
class SoundManager;

// The rhythm stage ("ModeBScene"): countdown, the beat lane, judging, the vital gauge, pausing,
// the result and the ways out.
class GameManager : public AbstractGameManager {
 public:
  static constexpr const char* SCENE_NAME = "ModeBScene";
  static constexpr float TARGET_SPEED = 2.0f;  // world units per second
  static constexpr float VITAL_START = 10.0f;
  static constexpr float VITAL_FULL = 50.0f;
  static constexpr float VITAL_EARNABLE = 40.0f;
  static constexpr float CLEAR_VITAL = 35.0f;
  static constexpr float RESULT_DELAY = 0.1f;  // unscaled seconds from the last target to the result

  GameManager();
  ~GameManager() override;
  const char* TypeName() const override { return "GameManager"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Judging (answer buttons).
  void JudgeAnswer(const std::string& answer, engine::Object& optionButton) override;
  virtual void UpdateMaxCombo();
  void MakeQuizList();
  void DisplayNextQuestion();
  std::string GetQuizSentence(int index) const;
  std::string GetQuizOption(int index, int index2) const;
  bool IsCorrectCalc(const std::string& answerString) const;
  void ActionOnCorrect(int targetPointNum, engine::Object& optionButton);
  void CorrectButtonAction(engine::Object& optionButton);
  void ActionOnIncorrect(engine::Object& optionButton);
  void ActionOnNonRhythm(engine::Object& optionButton);
  void FailCommonAction();
  void UpdateVital(float addValue);
  void InitVital() { UpdateVital(VITAL_START); }

  // The lane.
  void MakeTargetPoint();
  void CollapseTargetPoint(int index);

  // Stage flow.
  void InitLocalize();
  void InitCountDownAction();
  void InitAction();
  void Play();
  void OnPauseButton();
  void OnReturnButtonOnPausePanel();
  void OnQuitButton(engine::Object* go);
  void OnStartAgainButton(engine::Object* go);

  // Result and leaving.
  void UpdateAnswerCountsOnEnd();
  void ResultAction();
  void OnResultSkip();
  void JudgeResult();
  void ActionOnClear();
  void ActionOnNonClear();
  const std::string& GetMessageOnResult() const;
  void UnLockMusic();
  void Retry();
  void MoveToMusicSelect();
  void FlashButton(engine::Object* button);
  void MoveSceneThroughInterstitial(const std::string& nextSceneName);
  bool IsInterstitial();
  void RequestReview();
  engine::Routine RequestReviewAndroid();

  // Scene values.
  std::string targetPointTemplate = "Prefabs/TargetPoint";
  float initTime = 6.0f;
  float collapseTimeInit = 0.0f;

  // The lane.
  Lane lane;
  engine::Handle music;
  int finishZoneNum = 0;
  float collapseTime = 0.0f;
  float getPointPerTarget = 0.0f;

  // Judging.
  int optionNum = 2;
  std::vector<Quiz> quizList;
  std::unique_ptr<QuizMaker> maker;
  int scoreValue = 0;
  float vitalValue = 0.0f;
  engine::Handle question;
  std::vector<engine::Handle> options;
  engine::Handle hiyokoText;
  engine::Handle justP;
  engine::Handle nonVitalGage;
  engine::TweenPtr rhythmGoodMove;
  AnswerButtonEffects buttonEffects;

  // Stage flow.
  engine::Text* collapseInitUI = nullptr;
  bool flag4 = false, flag3 = false, flag2 = false, flag1 = false, flag0 = false;
  engine::Handle pausePanel;
  engine::Handle pauseButton;
  SoundManager* soundManager = nullptr;
  bool isMovingOtherScene = false;

  // Result.
  float resultVitalFillAmount = 0.0f;
  engine::Handle resultPanel, resultSkipButton, resultScoreText, resultScoreValue, resultComboText,
      resultComboValue, vitalGageResultPanel, nonVitalGageResult, hiyokoResult, hiyokoResultText,
      messagePenguinResultPanel, stageSelectButton, retryButton, vitalGagePanel;
  engine::TweenPtr resultSequence;

  Music* GetMusic() const;
  // How often the result was judged (the timeline and its completion step both judge).
  int judgeCount = 0;

 private:
  void SetLabel(const char* objectName, const std::string& text);
  void SetText(const engine::Handle& object, const std::string& text);
  void Show(const engine::Handle& object, bool shown);
  void SetJustPointTrigger(const std::string& trigger);
  float NonVitalFill() const;
  void SetNonVitalFill(float fill);
};

}  // namespace zolvani
