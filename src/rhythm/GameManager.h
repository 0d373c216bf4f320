#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/Properties.h"
#include "engine/Routine.h"
#include "engine/SceneContract.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"
#include "play/AnswerButtonEffects.h"
#include "play/Lane.h"
#include "play/MissListPanel.h"
#include "play/MissLog.h"
#include "play/MusicClock.h"
#include "quiz/Quiz.h"
#include "social/AdInterstitial.h"

namespace zolvani {

class Music;
class QuizMaker;

// The rhythm stage ("ModeBScene"): countdown, the beat lane, judging, the vital gauge, pausing,
// the result and the ways out. What it shows and stores is its whole output; its public part is
// what the scene's buttons and the answer buttons call.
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
  // Without a template that builds into an ice cream the stage could never count its ice creams and
  // would not end: the scene is refused instead.
  void OnPropertiesRead() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // The answer buttons.
  void JudgeAnswer(const std::string& answer, engine::Object& optionButton) override;

  // The scene's buttons.
  void OnPauseButton();
  void OnReturnButtonOnPausePanel();
  void OnQuitButton(engine::Object* go);
  void OnStartAgainButton(engine::Object* go);
  void OnResultSkip();
  void Retry();
  void MoveToMusicSelect();
  void FlashButton(engine::Object* button);
  // The result's "what you missed" button: opens the list of this stage's misses, if any.
  void OnMissListButton();
  const MissLog& Misses() const { return missLog; }
  // The stage's questions, one per beat, drawn as it started.
  const std::vector<Quiz>& Questions() const { return quizList; }

  // The mascot's result message for a stage of `targets` target points with `hits` hits that ends
  // with the gauge at `vital`; cleared from CLEAR_VITAL on.
  static const std::string& ResultMessage(int hits, int targets, float vital);

  // The player's timing offset in seconds (0 unless calibrated): a press is judged that much earlier.
  static float TimingOffset();

 protected:
  virtual void UpdateMaxCombo();

 private:
  // Judging.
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
  void EndPlayIfAllResolved();

  // Stage flow.
  void InitLocalize();
  void InitCountDownAction();
  void InitAction();
  void Play();
  void SetStageButtonsInteractable(bool on);

  // Result and leaving.
  void UpdateAnswerCountsOnEnd();
  void ResultAction();
  void JudgeResult();
  void ActionOnClear();
  void ActionOnNonClear();
  const std::string& GetMessageOnResult() const;
  void UnLockMusic();
  void MoveSceneThroughInterstitial(const std::string& nextSceneName);
  bool IsInterstitial();
  void RequestReview();
  engine::Routine RequestReviewAndroid();

  Music* GetMusic() const;
  // Where the music is as heard when this frame is presented (seconds from its start, loops
  // counted); negative when no sound device reports it, MUSIC_NOT_HEARD_YET while the device has
  // not yet played its first sound.
  double HeardMusicTime();
  // Seconds of music per second of the wall clock: the device's measured rate over its nominal one.
  double MusicPace() const;
  // The play clock less the player's timing offset: the moment a press is judged at.
  float JudgedTime() const;
  static constexpr double MUSIC_NOT_HEARD_YET = -2;
  static constexpr float MUSIC_WAIT_SECONDS = 0.5f;  // then the frame clock stands in
  void SetJustPointTrigger(const std::string& trigger);
  float NonVitalFill() const;
  void SetNonVitalFill(float fill);

  // What the scene file gives: the ice cream's template, the countdown's length and the play clock
  // at the start (seconds).
  engine::Property<std::string> targetPointTemplate{this, "targetPointTemplate", "Prefabs/TargetPoint"};
  engine::Property<float> initTime{this, "initTime", 6.0f};
  engine::Property<float> collapseTimeInit{this, "collapseTimeInit", 0.0f};

  // What the stage needs of its scene.
  engine::Need<SoundManager> soundManager{this, "SoundManager"};
  engine::Need<engine::Text> collapseInitUI{this, "CollapseInit"};
  engine::Need<engine::Object> pauseButton{this, "PauseButton"};
  engine::Need<engine::Object> pausePanel{this, "PausePanel"};
  engine::Need<engine::Object> vitalGagePanel{this, "VitalGagePanel"};
  engine::Need<engine::Image> nonVitalGage{this, "NonVitalGage"};
  engine::Need<engine::Text> hiyokoText{this, "HiyokoText"};
  engine::Need<engine::Text> question{this, "Question"};
  engine::NeedTagged<engine::Object> options{this, "Option"};
  engine::Need<engine::Text> currentComboLabel{this, "CurrentCombo"};
  engine::Need<engine::Text> rhythmGood{this, "RhythmGood"};
  engine::Need<engine::Text> musicTitleGame{this, "MusicTitleGame"};
  engine::Need<engine::Text> quizTypeGame{this, "QuizTypeGame"};
  engine::Need<engine::Object> justP{this, "JustPoint"};
  engine::Need<engine::Object> targetPointRow{this, "TargetPointRow"};
  engine::Need<engine::Object> resultPanel{this, "ResultPanel"};
  engine::Need<engine::Object> resultSkipButton{this, "ResultSkipButton"};
  engine::Need<engine::Object> resultScoreText{this, "ResultScoreText"};
  engine::Need<engine::Text> resultScoreValue{this, "ResultScoreValue"};
  engine::Need<engine::Object> resultComboText{this, "ResultComboText"};
  engine::Need<engine::Text> resultComboValue{this, "ResultComboValue"};
  engine::Need<engine::Object> vitalGageResultPanel{this, "VitalGageResultPanel"};
  engine::Need<engine::Image> nonVitalGageResult{this, "NonVitalGageResult"};
  engine::Need<engine::Text> musicTitle{this, "MusicTitle"};
  engine::Need<engine::Text> quizType{this, "QuizType"};
  engine::Need<engine::Animator> hiyokoResult{this, "HiyokoResult"};
  engine::Need<engine::Text> hiyokoResultText{this, "HiyokoResultText"};
  engine::Need<engine::Object> messagePenguinResultPanel{this, "MessagePenguinResultPanel"};
  engine::Need<engine::Object> stageSelectButton{this, "StageSelectButton"};
  engine::Need<engine::Object> retryButton{this, "RetryButton"};
  engine::Maybe<AdInterstitial> adInterstitial{this, "AdInterstitial"};
  engine::Maybe<engine::Text> missListButtonText{this, "MissListButtonText"};
  engine::Maybe<MissListPanel> missListPanel{this, "MissList"};

  // The lane.
  Lane lane;
  engine::Handle music;
  int finishZoneNum = 0;
  float collapseTime = 0.0f;  // the play clock, as playClock keeps it
  MusicClock playClock;
  float unheardFor = 0;  // frame time in play before the music's first sound
  double lastReported = 0;
  int musicLoops = 0;
  float getPointPerTarget = 0.0f;

  // Judging.
  int optionNum = 2;
  std::vector<Quiz> quizList;
  std::unique_ptr<QuizMaker> maker;
  int scoreValue = 0;
  float vitalValue = 0.0f;
  engine::TweenPtr rhythmGoodMove;
  AnswerButtonEffects buttonEffects;
  MissLog missLog;

  // Stage flow.
  bool flag4 = false, flag3 = false, flag2 = false, flag1 = false, flag0 = false;
  bool isMovingOtherScene = false;

  // Result.
  float resultVitalFillAmount = 0.0f;
};

}  // namespace zolvani
