#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Properties.h"
#include "engine/Widgets.h"
#include "play/Popup.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}
engine::Tweens& Tw() {
  return engine::Engine::Get().GetTweens();
}

void SetButtonLabel(engine::Object* button, const std::string& text) {
  engine::Object* label = button ? button->FindChild("Text") : nullptr;
  if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = text;
}

void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The three judged questions: the hint said on a wrong answer (the step after the one that asks),
// the right answer, and what the question and the two buttons show once it is given (the next right
// answer is always on the first).
struct Judged {
  TutorialManager::Step hint;
  const std::string& (*answer)();
  const char* nextQuestion;
  const std::string& (*nextFirst)();
  const std::string& (*nextSecond)();
};
const Judged JUDGED[] = {
    {TutorialManager::HINT_HYDROGEN, &LocalizeManager::GetHydrogenElement, "B",
     &LocalizeManager::GetBoronElement, &LocalizeManager::GetCarbonElement},
    {TutorialManager::HINT_PRESS_NOW, &LocalizeManager::GetBoronElement, "F",
     &LocalizeManager::GetFluorineElement, &LocalizeManager::GetNeonElement},
    {TutorialManager::HINT_PRESS_NOW_AGAIN, &LocalizeManager::GetFluorineElement, "Al",
     &LocalizeManager::GetAluminumElement, &LocalizeManager::GetSiliconElement},
};

}  // namespace

// The script, top to bottom. Each step shows its sentence (an empty one leaves the last standing), then
// does what its last column says. While it waits for anything but a tap the bubble's taps do nothing
// and the prompt is put away; the first tap step after such a wait starts the prompt again.
const TutorialManager::ScriptStep TutorialManager::SCRIPT[SENTENCE_COUNT] = {
    {GREETING, Wait::Tap, nullptr},
    {ABOUT_THE_GAME, Wait::Tap, nullptr},
    {QUIZ_FIRST, Wait::Tap, nullptr},
    {SHOW_QUESTION, Wait::Tap, [](TutorialManager& t) { t.ShowQuestion(); }},  // "H" and two buttons
    {ASK_HYDROGEN, Wait::Answer, nullptr},
    {HINT_HYDROGEN, Wait::Answer, nullptr},
    {RHYTHM_NEXT, Wait::Tap, nullptr},
    {WATCH_MY_FACE, Wait::Tap, [](TutorialManager& t) { t.ShowLane(); }},
    {FIRST_DEMO, Wait::Demonstration, [](TutorialManager& t) { t.PlayFor(FIRST_DEMO_SECONDS); }},
    {PRESS_AT_MY_FACE, Wait::Tap, nullptr},
    {PLAY_TO_NAVI, Wait::Navi, [](TutorialManager& t) { t.PlayToNavi(); }},
    {PRESS_NOW, Wait::Answer, [](TutorialManager& t) { t.Stop(); }},  // "B", at the navi
    {HINT_PRESS_NOW, Wait::Answer, nullptr},
    {EATEN, Wait::Tap, [](TutorialManager& t) { t.Eat(FIRST_EATEN, 0); }},
    {HUNGER_METER, Wait::Tap, [](TutorialManager& t) { t.ShowMeter(); }},
    {METER_DEMO, Wait::Demonstration,
     [](TutorialManager& t) {
       Show(t.meterAttentionWindow.Get(), true);
       t.PlayFor(METER_DEMO_SECONDS);
     }},
    {METER_SHRANK, Wait::Tap, [](TutorialManager& t) { Show(t.meterAttentionWindow.Get(), false); }},
    {YOUR_TURN, Wait::Tap, nullptr},
    {PLAY_TO_NAVI_AGAIN, Wait::Navi, [](TutorialManager& t) { t.PlayToNavi(); }},
    {PRESS_NOW_AGAIN, Wait::Answer, [](TutorialManager& t) { t.Stop(); }},  // "F", at the navi
    {HINT_PRESS_NOW_AGAIN, Wait::Answer, nullptr},
    {FED, Wait::Tap, [](TutorialManager& t) { t.Eat(SECOND_EATEN, 1); }},
    {CLEAR_MARK, Wait::Tap, nullptr},
    {THE_END, Wait::End, [](TutorialManager& t) { t.BackToTitleAfter(END_SECONDS); }},
    {AFTER_THE_END, Wait::End, nullptr},
};

const TutorialManager::ScriptStep* TutorialManager::Row(int step) {
  for (const ScriptStep& row : SCRIPT)
    if (row.step == step) return &row;
  return nullptr;
}

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

Music* TutorialManager::GetMusic() const {
  return music ? music->GetComponent<Music>() : nullptr;
}

void TutorialManager::Say(const std::string& text) {
  if (hiyokoText) hiyokoText->text = text;
}

void TutorialManager::PlaceBubble(bool abovePenguin) {
  if (abovePenguin == bubbleAbove) return;
  bubbleAbove = abovePenguin;
  engine::Object& bubble = hiyokoBubble->GetObject();
  bubble.SetLocalPosition(abovePenguin ? hiyokoBubbleAbove->LocalPosition() : bubbleBelow);
  hiyokoBubble->picture = abovePenguin ? BUBBLE_ABOVE_PICTURE : bubbleBelowPicture;
  // What the bubble holds keeps to its body, which sits higher in the picture with the tail below.
  const float rise = abovePenguin ? BUBBLE_ABOVE_BODY_RISE : -BUBBLE_ABOVE_BODY_RISE;
  for (auto& child : bubble.Children()) {
    engine::Vec3 at = child->LocalPosition();
    child->SetLocalPosition({at.x, at.y + rise, at.z});
  }
}

void TutorialManager::Vibrate() {
  if (SettingsData::Entity().isVibrationEnable) Eng().GetDevice().Vibrate();
}

// ---- Creation and start -----------------------------------------------------------------------

void TutorialManager::Awake() {
  // Every sequence of the script starts when the script says so, not when it is built.
  Tw().SetAutoPlay(false);
}

void TutorialManager::PrepareSentense() {
  // Read once: the script keeps the language it started in.
  characterSentense.clear();
  for (int n = 0; n < SENTENCE_COUNT; ++n)
    characterSentense.push_back(LocalizeManager::GetTutorialSentence(n));
}

void TutorialManager::Start() {
  // The fixed labels come from their catalogue entries (the needs above).
  PrepareSentense();
  Show(vitalGagePanel.Get(), false);
  isForwardMessageDisable = false;
  // The piece of the demonstration, with its chart, silent until the first Play.
  if (engine::Object* m = Eng().Instantiate("Music/Music_0", {0, 0, 0})) music = m->GetHandle();
  Show(questionWindow.Get(), false);
  SetButtonLabel(option1.Get(), LocalizeManager::GetHydrogenElement());
  SetButtonLabel(option2.Get(), LocalizeManager::GetHeliumElement());
  std::vector<engine::Object*> buttons = options.All();
  buttonEffects.Attach(buttons);
  for (engine::Object* option : buttons) Show(option, false);
  Show(targetPointRow.Get(), false);
  rhythmGoodMove = Popup::BuildCheer(*rhythmGood, GetObject(), [this] { return ChoiceRhythmGoodSentense(); });
  Show(meterAttentionWindow.Get(), false);
  bubbleBelow = hiyokoBubble->GetObject().LocalPosition();
  bubbleBelowPicture = hiyokoBubble->picture;
  bubbleAbove = false;
  // The prompt blinks while a tap is awaited.
  engine::Handle prompt = messagePrompt->GetHandle();
  messagePromptMove = Tw().Sequence();
  messagePromptMove->AppendCallback([prompt] { Show(prompt.Get(), true); });
  messagePromptMove->AppendInterval(PROMPT_BLINK);
  messagePromptMove->AppendCallback([prompt] { Show(prompt.Get(), false); });
  messagePromptMove->AppendInterval(PROMPT_BLINK);
  messagePromptMove->SetLoops(-1);
  messagePromptMove->Pause();
  messagePromptMove->SetAutoKill(false);
  messagePromptMove->SetLink(GetObject());
  messagePromptMove->Restart();
  ForwardMessage();
}

void TutorialManager::Update() {
  // The demonstration runs on frame time while it plays.
  lane.Advance(Eng().DeltaTime());
  // A chart too short for the script has no ice cream left to reach the navi: go on as if one had,
  // rather than wait for ever.
  if (WaitsForNavi() && lane.IsPlaying() && !AnyPointAhead()) {
    isForwardMessageDisable = false;
    ForwardMessage();
  }
}

bool TutorialManager::AnyPointAhead() const {
  const float naviX = justPointNavi->WorldPosition().x;
  for (int i = 0; i < lane.Count(); ++i)
    if (engine::Object* point = lane.Target(i); point && lane.IsLive(i) && point->WorldPosition().x > naviX)
      return true;
  return false;
}

// ---- The script -----------------------------------------------------------------------------------

void TutorialManager::ForwardMessage() {
  if (isMovingOtherScene || isForwardMessageDisable) return;
  DoEvent(tutorialIndex);
  GetNextMessage();
  ++tutorialIndex;
}

void TutorialManager::GetNextMessage() {
  if (tutorialIndex < 0 || tutorialIndex >= static_cast<int>(characterSentense.size())) return;
  const std::string& sentence = characterSentense[static_cast<size_t>(tutorialIndex)];
  // An empty sentence leaves the last one standing while the demonstration runs.
  if (!sentence.empty()) Say(sentence);
}

void TutorialManager::StopMessagePrompt() {
  if (messagePromptMove) messagePromptMove->Pause();
  Show(messagePrompt.Get(), false);
}

void TutorialManager::RestartMessagePrompt() {
  if (messagePromptMove) messagePromptMove->Restart();
}

void TutorialManager::PlayFor(float seconds) {
  auto sequence = Tw().Sequence();
  sequence->AppendCallback([this] { Play(); });
  sequence->AppendInterval(seconds);
  sequence->AppendCallback([this] {
    isForwardMessageDisable = false;
    Stop();
    ForwardMessage();
  });
  sequence->SetLink(GetObject());
  sequence->Play();
}

bool TutorialManager::WaitsForNavi() const {
  const ScriptStep* running = Row(tutorialIndex - 1);
  return running && running->wait == Wait::Navi;
}

void TutorialManager::DoEvent(int step) {
  const ScriptStep* row = Row(step);
  if (!row) return;
  if (row->wait != Wait::Tap) {
    StopMessagePrompt();
    isForwardMessageDisable = true;
  } else if (const ScriptStep* before = Row(step - 1); before && before->wait != Wait::Tap) {
    RestartMessagePrompt();
  }
  if (row->does) row->does(*this);
}

void TutorialManager::ShowQuestion() {
  Show(questionWindow.Get(), true);
  Show(&question->GetObject(), true);
  for (engine::Object* option : options.All()) Show(option, true);
}

void TutorialManager::ShowLane() {
  Show(targetPointRow.Get(), true);
  Show(&justP->GetObject(), true);
  MakeTargetPoint();
  // "Look at my face down below": the bubble goes over the penguin while the lane is explained.
  PlaceBubble(true);
}

// Runs until an ice cream reaches the navi (the lane's hook forwards then).
void TutorialManager::PlayToNavi() {
  auto sequence = Tw().Sequence();
  sequence->AppendCallback([this] { Play(); });
  sequence->SetLink(GetObject());
  sequence->Play();
}

// The ice cream halted at the navi is eaten: marked first, so its leaving is no miss.
void TutorialManager::Eat(int point, float vitalGain) {
  Vibrate();
  if (rhythmGoodMove) rhythmGoodMove->Restart();
  CollapseTargetPoint(point);
  lane.Remove(point);
  if (vitalGain != 0) UpdateVital(vitalGain);
}

void TutorialManager::ShowMeter() {
  // The meter comes in "up top", where the bubble stood: back under the lane.
  PlaceBubble(false);
  vitalValue = VITAL_SHOWN;
  UpdateVital(0);
  Show(vitalGagePanel.Get(), true);
}

void TutorialManager::BackToTitleAfter(float seconds) {
  auto sequence = Tw().Sequence();
  sequence->AppendInterval(seconds);
  sequence->AppendCallback([] { engine::Engine::Get().LoadScene("Title"); });
  sequence->SetLink(GetObject());
  sequence->Play();
}

// ---- Judging --------------------------------------------------------------------------------------

void TutorialManager::JudgeAnswer(const std::string& answerString, engine::Object& optionButton) {
  if (isMovingOtherScene) return;
  const Judged* judged = nullptr;
  for (const auto& j : JUDGED)
    if (j.hint == tutorialIndex) judged = &j;
  if (!judged) return;
  if (answerString != judged->answer()) {
    InCorrectButtonAction(optionButton);
    if (tutorialIndex < static_cast<int>(characterSentense.size()))
      Say(characterSentense[static_cast<size_t>(tutorialIndex)]);  // the hint
    return;
  }
  Vibrate();
  CorrectButtonAction(optionButton);
  justP->SetTrigger("Run");
  question->text = judged->nextQuestion;
  if (options.Count() >= 2) {
    SetButtonLabel(options[0], judged->nextFirst());
    SetButtonLabel(options[1], judged->nextSecond());
  }
  isForwardMessageDisable = false;
  ++tutorialIndex;
  ForwardMessage();
}

void TutorialManager::CorrectButtonAction(engine::Object& optionButton) {
  buttonEffects.Bounce(optionButton);
}

void TutorialManager::InCorrectButtonAction(engine::Object& optionButton) {
  buttonEffects.Shake(optionButton);
}

// ---- The demonstration lane -----------------------------------------------------------------------

void TutorialManager::MakeTargetPoint() {
  Music* piece = GetMusic();
  if (!piece) return;
  std::vector<float> beats;
  for (const auto& zone : piece->zones) beats.push_back(zone.just);
  if (beats.size() < MIN_BEATS)
    Eng().GetDevice().LogError("the tutorial's chart (piece 0) has " + std::to_string(beats.size()) +
                               " beats; its demonstration needs " + std::to_string(MIN_BEATS));
  Lane::Options laneOptions;
  laneOptions.targetTemplate = TARGET_POINT_TEMPLATE;
  laneOptions.speed = TARGET_SPEED;
  laneOptions.removeAtEnd = false;  // each halts as far left as it began right, and stays
  lane.OnMiss([this](int) { UpdateVital(-1); });
  lane.OnReach(NAVI_NAME, [this](int) {
    if (!WaitsForNavi()) return false;
    isForwardMessageDisable = false;
    ForwardMessage();
    return true;
  });
  lane.Make(beats, *targetPointRow, justP->GetObject(), laneOptions);
}

void TutorialManager::Play() {
  lane.Play();
  if (Music* piece = GetMusic(); piece && soundManager) soundManager->PlayMusic(*piece, true);
  gameStatus = GAME_STATUS::PLAY;
}

void TutorialManager::Stop() {
  lane.Pause();
  if (Music* piece = GetMusic(); piece && soundManager) soundManager->StopMusic(*piece);
}

void TutorialManager::CollapseTargetPoint(int index) {
  lane.Resolve(index);
}

void TutorialManager::UpdateVital(float addValue) {
  vitalValue = std::max(vitalValue + addValue, 0.0f);
  if (nonVitalGage) nonVitalGage->SetFillAmount((VITAL_FULL - vitalValue) / VITAL_FULL);
}

void TutorialManager::JustMeetPoint() {
  isForwardMessageDisable = false;
  ForwardMessage();
}

// ---- Leaving --------------------------------------------------------------------------------------

void TutorialManager::OnPauseButton() {
  if (isMovingOtherScene) return;
  isMovingOtherScene = true;
  FlashObject(*pauseButton);
  if (soundManager) soundManager->MusicDecideSE();
  // The demonstration and its music go on until the scene changes.
  auto sequence = Tw().Sequence();
  sequence->AppendInterval(BACK_SECONDS);
  sequence->AppendCallback([] { engine::Engine::Get().LoadScene("Title"); });
  sequence->SetLink(GetObject());
  sequence->Play();
}

void TutorialManager::OnReturnButtonOnPausePanel() {
  if (isMovingOtherScene) return;
  // Safe without a confirmation panel: then there is only the back button to show again.
  Show(confirmQuitPanel.Get(), false);
  Show(pauseButton.Get(), true);
}

void TutorialManager::OnPropertiesRead() {
  if (engine::Engine::Exists() && !engine::Engine::Get().GetResources().FindTemplate(TARGET_POINT_TEMPLATE))
    throw engine::PropertyError(std::string("target point template \"") + TARGET_POINT_TEMPLATE +
                                "\" not found");
}

}  // namespace zolvani
