#pragma once
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"
#include "play/AnswerButtonEffects.h"
#include "play/Lane.h"

namespace zolvani {

class Music;

// The tutorial ("Tutorial"): the mascot's 25 sentences, forwarded by taps, with three judged
// questions and a demonstration of the lane and the hunger meter; it ends at the title.
class TutorialManager : public AbstractGameManager {
 public:
  static constexpr const char* SCENE_NAME = "Tutorial";
  static constexpr const char* OBJECT_NAME = "TutorialManager";
  static constexpr const char* NAVI_NAME = "JustPointNavi";
  static constexpr const char* TARGET_POINT_TEMPLATE = "Prefabs/TargetPointTutorial";
  static constexpr int SENTENCE_COUNT = 25;
  static constexpr float TARGET_SPEED = 2.5f;  // world units per second
  static constexpr float VITAL_FULL = 50.0f;
  static constexpr float VITAL_SHOWN = 25.0f;  // the meter at half when it is first shown
  static constexpr float FIRST_DEMO_SECONDS = 4.0f;
  static constexpr float METER_DEMO_SECONDS = 6.0f;
  static constexpr float END_SECONDS = 4.0f;
  static constexpr float BACK_SECONDS = 2.0f;
  static constexpr float PROMPT_BLINK = 0.3f;
  // The demonstration's ice creams that the script halts at the navi and feeds to the mascot.
  static constexpr int FIRST_EATEN = 1;
  static constexpr int SECOND_EATEN = 4;
  static constexpr size_t MIN_BEATS = SECOND_EATEN + 1;

  // The script's steps, in order; each is the position of its sentence in the catalogue's list.
  enum Step : int {
    GREETING,
    ABOUT_THE_GAME,
    QUIZ_FIRST,
    SHOW_QUESTION,
    ASK_HYDROGEN,
    HINT_HYDROGEN,  // said on a wrong answer to the step before
    RHYTHM_NEXT,
    WATCH_MY_FACE,
    FIRST_DEMO,
    PRESS_AT_MY_FACE,
    PLAY_TO_NAVI,
    PRESS_NOW,
    HINT_PRESS_NOW,
    EATEN,
    HUNGER_METER,
    METER_DEMO,
    METER_SHRANK,
    YOUR_TURN,
    PLAY_TO_NAVI_AGAIN,
    PRESS_NOW_AGAIN,
    HINT_PRESS_NOW_AGAIN,
    FED,
    CLEAR_MARK,
    THE_END,
    AFTER_THE_END,
    STEP_COUNT
  };
  static_assert(STEP_COUNT == SENTENCE_COUNT, "one step a sentence");

  TutorialManager();
  ~TutorialManager() override;
  const char* TypeName() const override { return "TutorialManager"; }
  // Without its ice creams the demonstration would never reach the navi and the script would wait
  // for ever: the scene is refused instead.
  void OnPropertiesRead() override;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ForwardMessage();
  void JudgeAnswer(const std::string& answerString, engine::Object& optionButton) override;
  void OnPauseButton();
  void OnReturnButtonOnPausePanel();
  void Play();
  void Stop();
  void JustMeetPoint();
  void UpdateVital(float addValue);
  // While the script waits for an ice cream to reach the navi (PLAY_TO_NAVI running): that one halts
  // the demonstration and forwards the script.
  bool WaitsForNavi() const;

  Music* GetMusic() const;
  // What a test reads of the script; the screen shows the rest.
  int NextStep() const { return tutorialIndex; }               // the step the next forward runs
  bool TakesTaps() const { return !isForwardMessageDisable; }  // false while a wait is not for a tap
  float Vital() const { return vitalValue; }
  const Lane& Demonstration() const { return lane; }

 private:
  bool isMovingOtherScene = false;
  bool isForwardMessageDisable = false;
  std::vector<std::string> characterSentense;
  int tutorialIndex = 0;
  engine::Handle music;
  // The demonstration's ice creams, one per beat of piece 0, in chart order.
  Lane lane;
  float vitalValue = 0;
  engine::TweenPtr rhythmGoodMove;
  engine::TweenPtr messagePromptMove;

  // The scene's objects; the labels with a catalogue entry are filled from it, also on a language change.
  engine::Need<engine::Text> clearText{this, "ClearText", "clearText"};
  engine::Need<engine::Text> pauseButtonText{this, "PauseButtonText", "backText"};
  engine::Need<engine::Text> tutorialTitle{this, "TutorialTitle", "tutorialButtonText"};
  engine::Need<engine::Object> pauseButton{this, "PauseButton"};
  // A quit-confirmation panel is up to the scene; this one has none, as the back button leaves at once.
  engine::Maybe<engine::Object> confirmQuitPanel{this, "ConfirmQuitPanel"};
  engine::Need<engine::Image> nonVitalGage{this, "NonVitalGage"};
  engine::Need<engine::Object> vitalGagePanel{this, "VitalGagePanel"};
  engine::Need<SoundManager> soundManager{this, "SoundManager"};
  engine::Need<engine::Text> hiyokoText{this, "HiyokoText"};
  engine::Need<engine::Object> questionWindow{this, "QuestionWindow"};
  engine::Need<engine::Text> question{this, "Question"};
  engine::NeedTagged<engine::Object> options{this, "Option"};
  engine::Need<engine::Object> option1{this, "Option1"};
  engine::Need<engine::Object> option2{this, "Option2"};
  engine::Need<engine::Object> targetPointRow{this, "TargetPointRow"};
  engine::Need<engine::Animator> justP{this, "JustPoint"};
  engine::Need<engine::Object> justPointNavi{this, NAVI_NAME};
  engine::Need<engine::Object> rhythmGood{this, "RhythmGood"};
  engine::Need<engine::Object> meterAttentionWindow{this, "MeterAttentionWindow"};
  engine::Need<engine::Object> messagePrompt{this, "MessagePrompt"};
  engine::Need<engine::Image> hiyokoBubble{this, "HiyokoBubble"};
  engine::Need<engine::Object> hiyokoBubbleAbove{this, "HiyokoBubbleAbove"};
  // The bubble over the penguin, its tail pointing down: its body lies higher in the picture by this much.
  static constexpr const char* BUBBLE_ABOVE_PICTURE = "images/bubble_tall_down.svg";
  static constexpr float BUBBLE_ABOVE_BODY_RISE = 28.0f;

  // What a step waits for before the next one runs: a tap on the bubble (the prompt blinks), the right
  // answer, a timed demonstration, an ice cream at the navi, or nothing more (the way out).
  enum class Wait { Tap, Answer, Demonstration, Navi, End };
  struct ScriptStep {
    Step step;
    Wait wait;
    void (*does)(TutorialManager&);  // as its sentence shows; nullptr: nothing more
  };
  static const ScriptStep SCRIPT[SENTENCE_COUNT];
  static const ScriptStep* Row(int step);

  void PrepareSentense();
  bool AnyPointAhead() const;
  void DoEvent(int step);
  void ShowQuestion();
  void ShowLane();
  void PlayToNavi();
  void Eat(int point, float vitalGain);
  void ShowMeter();
  void BackToTitleAfter(float seconds);
  void GetNextMessage();
  void MakeTargetPoint();
  void CollapseTargetPoint(int index);
  void StopMessagePrompt();
  void RestartMessagePrompt();
  void CorrectButtonAction(engine::Object& optionButton);
  void InCorrectButtonAction(engine::Object& optionButton);
  // Plays the demonstration for `seconds`, then stops it and forwards the script.
  void PlayFor(float seconds);
  void Say(const std::string& text);
  // Under the lane (its place from the scene), or over the penguin while the script points down at it.
  void PlaceBubble(bool abovePenguin);
  void Vibrate();

  AnswerButtonEffects buttonEffects;
  engine::Vec3 bubbleBelow;
  std::string bubbleBelowPicture;
  bool bubbleAbove = false;
};

}  // namespace zolvani
