#include "rhythm/GameManager.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Review.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "play/Popup.h"
#include "play/TargetPoint.h"
#include "quiz/QuizMaker.h"
#include "social/AdInterstitial.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}
engine::Tweens& Tw() {
  return engine::Engine::Get().GetTweens();
}

engine::Object* ObjectOf(engine::Object* o) {
  return o;
}
engine::Object* ObjectOf(engine::Component* c) {
  return c ? &c->GetObject() : nullptr;
}

template <class T>
void Show(const engine::Need<T>& need, bool shown) {
  if (engine::Object* o = ObjectOf(need.Get())) o->SetActive(shown);
}

// Whether the stage's own buttons (the answers, pause) take focus and presses; off while a panel
// covers them, so keys and taps reach only the panel.
void SetInteractable(engine::Object* o, bool on) {
  if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) {
    b->interactable = on;
    if (!on) b->focused = false;
  }
}

void SetText(const engine::Need<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Result timeline, seconds from its start.
constexpr float RESULT_PANEL_DROP_AT = 2.0f;
constexpr float RESULT_PANEL_DROP_SECONDS = 1.5f;
constexpr float RESULT_FIGURES_AT = 3.5f;
constexpr float RESULT_GAUGE_AT = 4.5f;
constexpr float RESULT_CHARGE_AT = 5.5f;
constexpr float RESULT_CHARGE_SECONDS = 1.5f;
constexpr float RESULT_JUDGE_AT = 8.0f;
constexpr float MUSIC_FADE_SECONDS = 3.0f;
constexpr float BEFORE_AD_SECONDS = 2.0f;
// The countdown, in seconds left before the scene's initTime runs out: "3" from 5 left, "2" from 4,
// "1" from 3, "Go!" from 2, and play starts with 1 left.
constexpr float COUNT_THREE_FROM = 5;
constexpr float COUNT_TWO_FROM = 4;
constexpr float COUNT_ONE_FROM = 3;
constexpr float GO_FROM = 2;
constexpr float PLAY_FROM = 1;
// The mascot's result message by the gauge (see ResultMessage).
constexpr float EXCELLENT_VITAL = 45;
constexpr float LITTLE_MORE_ABOVE = 30;
// The countdown label grows to this scale; its 300 px box then spans 690 of the 720 px screen.
constexpr float COUNTDOWN_GROW_TO = 2.3f;

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Builds the template once into a scene of its own, which is thrown away: whatever would make every
// ice cream fail (bad JSON, an unknown component, a missing picture, a template that includes itself)
// fails here, at load, with the loader's message.
void GameManager::OnPropertiesRead() {
  if (!engine::Engine::Exists()) return;
  const std::string& path = targetPointTemplate;
  auto& eng = engine::Engine::Get();
  if (!eng.GetResources().FindTemplate(path))
    throw engine::PropertyError("target point template \"" + path + "\" not found");
  engine::Scene scratch("TargetPointCheck");
  std::vector<engine::Object*> made;
  std::string error;
  engine::Object* point = engine::SceneLoader::BuildObject(eng, nlohmann::json{{"template", path}}, path,
                                                           scratch, nullptr, made, error);
  if (!point) throw engine::PropertyError("target point template: " + error);
  if (!point->GetComponent<TargetPoint>() || !point->GetComponent<engine::Collider2D>())
    throw engine::PropertyError("target point template \"" + path + "\" has no TargetPoint or no collider");
}

Music* GameManager::GetMusic() const {
  return music ? music->GetComponent<Music>() : nullptr;
}

float GameManager::TimingOffset() {
  return static_cast<float>(PrefsKeys::ClampTimingOffset(SettingsData::Entity().timingOffsetMs)) / 1000.0f;
}

float GameManager::JudgedTime() const {
  return collapseTime - TimingOffset();
}

double GameManager::HeardMusicTime() {
  auto* source = music ? music->GetComponent<engine::AudioSource>() : nullptr;
  if (!source || !source->IsPlaying()) return -1;
  const double reported = source->Time();  // as of the end of the last buffer rendered
  const bool device = Eng().GetMixer().DeviceBufferFrames() > 0;
  if (reported <= 0)  // nothing rendered of it yet; a device that never asks for it is no device
    return device && unheardFor < MUSIC_WAIT_SECONDS ? MUSIC_NOT_HEARD_YET : -1;
  const double length = source->clip ? source->clip->Length() : 0;
  if (length > 0 && reported + length / 2 < lastReported) ++musicLoops;
  lastReported = reported;
  // The device plays the buffer before the one last rendered, and a report is on average half a
  // buffer old when it is read.
  const double buffer = static_cast<double>(Eng().GetMixer().DeviceBufferFrames()) / engine::Mixer::RATE;
  const double heard = reported + musicLoops * length - 1.5 * buffer;
  return heard >= 0 || unheardFor >= MUSIC_WAIT_SECONDS ? std::max(heard, 0.0) : MUSIC_NOT_HEARD_YET;
}

// ---- Creation and start -----------------------------------------------------------------------

void GameManager::Awake() {
  maker = ChoiceQuizMaker();
  // Every tween of the stage is started on purpose, at its moment.
  Tw().SetAutoPlay(false);
}

void GameManager::InitLocalize() {
  // The fixed labels name their catalogue entries in the scene; these depend on the stage.
  const auto& settings = SettingsData::Entity();
  const std::string& musicName = LocalizeManager::GetMusicName(settings.selectedMusicNo);
  const std::string title = maker ? maker->title : std::string();
  musicTitleGame->text = musicName;
  musicTitle->text = musicName;
  quizTypeGame->text = title;
  quizType->text = title;
  hiyokoText->text = LocalizeManager::GetInitHiyokoText();
}

void GameManager::Start() {
  auto& settings = SettingsData::Entity();
  InitLocalize();
  Show(pausePanel, false);
  Show(pauseButton, false);
  buttonEffects.Attach(options.All());
  missLog.SetStore(Eng().HasPrefs() ? &Eng().Prefs() : nullptr);
  // The piece.
  if (engine::Object* m =
          Eng().Instantiate("Music/Music_" + std::to_string(settings.selectedMusicNo), {0, 0, 0}))
    music = m->GetHandle();
  Music* piece = GetMusic();
  finishZoneNum = piece ? static_cast<int>(piece->zones.size()) : 0;
  if (piece && !piece->chartFound)
    Eng().GetDevice().LogError(std::string(Music::CHART_PREFIX) + piece->musicNo +
                               ": no chart; the stage has no ice creams and ends at once");
  // Popups.
  Popup::BuildCombo(*this, currentComboLabel->GetObject());
  rhythmGoodMove =
      Popup::BuildCheer(rhythmGood->GetObject(), GetObject(), [this] { return ChoiceRhythmGoodSentense(); });
  // The gauge.
  InitVital();
  getPointPerTarget = VITAL_EARNABLE / static_cast<float>(finishZoneNum);
  // The result.
  for (const auto* hidden : {&resultSkipButton, &resultScoreText, &resultComboText, &stageSelectButton,
                             &retryButton, &messagePenguinResultPanel, &vitalGageResultPanel})
    Show(*hidden, false);
  Show(resultScoreValue, false);
  Show(resultComboValue, false);
  // Questions, then the ice creams.
  MakeQuizList();
  DisplayNextQuestion();
  if (!quizList.empty() && quizList.front().answer.empty()) {
    // Nothing to ask: say so on the board, and judge no press (blank buttons are no answer).
    Eng().GetDevice().LogError("no questions of type " + std::to_string(settings.selectedQuizType) +
                               " in the question bank");
    question->text = LocalizeManager::GetText("noQuestionText");
  }
  MakeTargetPoint();
}

// ---- Per frame ----------------------------------------------------------------------------------

void GameManager::Update() {
  const float dt = Eng().DeltaTime();
  if (gameStatus == GAME_STATUS::INIT) {
    collapseTimeInit = collapseTimeInit + dt;
    InitCountDownAction();
  }
  if (gameStatus == GAME_STATUS::PLAY) {
    // The play clock and the lane go with the music as it is heard; they wait for its first sound.
    const float before = collapseTime;
    const double heard = HeardMusicTime();
    if (heard == MUSIC_NOT_HEARD_YET)
      unheardFor += dt;
    else
      collapseTime = playClock.Step(dt, heard);
    lane.Advance(collapseTime - before);
    EndPlayIfAllResolved();
  }
}

void GameManager::EndPlayIfAllResolved() {
  // Called wherever a target point is resolved (a hit, a miss found by the trigger contacts), so the
  // stage ends in that very frame and no later press of it is judged.
  if (gameStatus != GAME_STATUS::PLAY || lane.ResolvedCount() != finishZoneNum) return;
  gameStatus = GAME_STATUS::RESULT;
  Show(pauseButton, false);
  SetStageButtonsInteractable(false);
  UpdateAnswerCountsOnEnd();
  Eng().Delay(
      RESULT_DELAY, [this] { ResultAction(); }, &GetObject());
}

void GameManager::InitCountDownAction() {
  const float d = initTime - collapseTimeInit;
  auto number = [&] {
    if (collapseInitUI) collapseInitUI->text = std::to_string(static_cast<int>(std::trunc(d)) - 1);
  };
  if (d < COUNT_THREE_FROM && !flag4) {
    number();
    flag4 = true;
    InitAction();
  } else if (d < COUNT_TWO_FROM && !flag3) {
    number();
    flag3 = true;
    InitAction();
  } else if (d < COUNT_ONE_FROM && !flag2) {
    number();
    flag2 = true;
    InitAction();
  } else if (d < GO_FROM && !flag1) {
    if (collapseInitUI) collapseInitUI->text = "Go!";
    flag1 = true;
    InitAction();
  } else if (d <= PLAY_FROM && !flag0) {
    if (collapseInitUI) collapseInitUI->GetObject().SetLocalScale({0, 0, 0});
    flag0 = true;
    Show(pauseButton, true);
    Play();
  }
}

void GameManager::InitAction() {
  if (!collapseInitUI) return;
  engine::Object& label = collapseInitUI->GetObject();
  engine::Handle target = label.GetHandle();
  auto sequence = Tw().Sequence();
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({1, 1, 1});
  });
  sequence->Append(Tw().Scale(label, {COUNTDOWN_GROW_TO, COUNTDOWN_GROW_TO, COUNTDOWN_GROW_TO}, 0.7f));
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({0, 0, 0});
  });
  sequence->SetLink(label);
  sequence->Play();
}

void GameManager::Play() {
  collapseTime = 0;
  playClock.Start();
  unheardFor = 0;
  lastReported = 0;
  musicLoops = 0;
  scoreValue = 0;
  lane.Play();
  if (Music* piece = GetMusic(); piece && soundManager) soundManager->PlayMusic(*piece, true);
  gameStatus = GAME_STATUS::PLAY;
}

// ---- Pause ----------------------------------------------------------------------------------------

void GameManager::OnPauseButton() {
  if (gameStatus != GAME_STATUS::PLAY) return;
  gameStatus = GAME_STATUS::STOP;
  Show(pauseButton, false);
  if (soundManager) soundManager->PauseMusic();
  lane.Pause();
  SetStageButtonsInteractable(false);
  Show(pausePanel, true);
}

void GameManager::OnReturnButtonOnPausePanel() {
  // Once the player has chosen to leave, the stage stays stopped until the scene goes.
  if (gameStatus != GAME_STATUS::STOP || isMovingOtherScene) return;
  gameStatus = GAME_STATUS::PLAY;
  if (soundManager) soundManager->UnPauseMusic();
  Show(pauseButton, true);
  lane.Play();
  Show(pausePanel, false);
  SetStageButtonsInteractable(true);
}

void GameManager::SetStageButtonsInteractable(bool on) {
  for (engine::Object* option : options.All()) SetInteractable(option, on);
  SetInteractable(pauseButton.Get(), on);
}

void GameManager::OnQuitButton(engine::Object* go) {
  if (isMovingOtherScene) return;
  isMovingOtherScene = true;
  if (go) FlashObject(*go);
  Eng().SetTimeScale(1);
  if (soundManager) soundManager->MusicDecideSE();
  MoveScene("Loading");
}

void GameManager::OnStartAgainButton(engine::Object* go) {
  if (isMovingOtherScene) return;
  isMovingOtherScene = true;
  if (go) FlashObject(*go);
  Eng().SetTimeScale(1);
  if (soundManager) soundManager->MusicDecideSE();
  MoveScene(Eng().ActiveSceneName());
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) OnPauseButton();
}

// ---- The lane -------------------------------------------------------------------------------------

void GameManager::MakeTargetPoint() {
  Music* piece = GetMusic();
  if (!targetPointRow || !justP || !piece) return;
  std::vector<float> beats;
  for (const auto& zone : piece->zones) beats.push_back(zone.just);
  Lane::Options laneOptions;
  laneOptions.targetTemplate = targetPointTemplate;
  laneOptions.speed = TARGET_SPEED;
  // A player who presses late by habit still has the whole window: an ice cream past the just point
  // is missed only once the judged time has left its area too.
  laneOptions.missGraceSeconds = std::max(0.0f, TimingOffset());
  lane.OnMiss([this](int) {
    // Every ice cream that passes is a miss on the gauge; for the question on show it is one miss
    // however many pass before it is answered.
    if (scoreValue < static_cast<int>(quizList.size())) missLog.Missed(scoreValue, quizList[scoreValue], "");
    UpdateVital(-0.5f * getPointPerTarget);
    FailCommonAction();
    EndPlayIfAllResolved();
  });
  lane.Make(beats, *targetPointRow, *justP, laneOptions);
}

void GameManager::CollapseTargetPoint(int index) {
  lane.Resolve(index);
}

// ---- Questions and judging ------------------------------------------------------------------------

void GameManager::MakeQuizList() {
  Music* piece = GetMusic();
  if (!piece || !maker) return;
  for (size_t i = 0; i < piece->zones.size(); ++i) quizList.push_back(maker->MakeQuiz(optionNum));
}

std::string GameManager::GetQuizSentence(int index) const {
  if (index < 0 || index >= static_cast<int>(quizList.size())) return "";
  return quizList[index].sentence;
}

std::string GameManager::GetQuizOption(int index, int index2) const {
  if (index < 0 || index >= static_cast<int>(quizList.size())) return "";
  const auto& opts = quizList[index].options;
  if (index2 < 0 || index2 >= static_cast<int>(opts.size())) return "";
  return opts[index2];
}

void GameManager::DisplayNextQuestion() {
  SetText(question, GetQuizSentence(scoreValue));
  for (int i = 0; i < optionNum && i < static_cast<int>(options.Count()); ++i) {
    engine::Object* button = options[static_cast<size_t>(i)];
    if (!button) continue;
    if (engine::Object* label = button->FindChild("Text"))
      if (auto* text = label->GetComponent<engine::Text>()) text->text = GetQuizOption(scoreValue, i);
  }
}

bool GameManager::IsCorrectCalc(const std::string& answerString) const {
  return scoreValue < static_cast<int>(quizList.size()) && answerString == quizList[scoreValue].answer;
}

void GameManager::JudgeAnswer(const std::string& answer, engine::Object& optionButton) {
  if (scoreValue >= static_cast<int>(quizList.size())) return;
  // A question without an answer (no questions of this type to ask) is not a question at all.
  if (quizList[scoreValue].answer.empty()) return;
  if (!IsCorrectCalc(answer)) {
    missLog.Missed(scoreValue, quizList[scoreValue], answer);
    ActionOnIncorrect(optionButton);
    return;
  }
  Music* piece = GetMusic();
  const int index = piece ? piece->IsSafeZone(JudgedTime()) : -1;
  if (index < 0) {
    ActionOnNonRhythm(optionButton);
    return;
  }
  if (!lane.IsLive(index)) return;
  ActionOnCorrect(index, optionButton);
}

void GameManager::SetJustPointTrigger(const std::string& trigger) {
  if (justP)
    if (auto* animator = justP->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void GameManager::ActionOnCorrect(int targetPointNum, engine::Object& optionButton) {
  CollapseTargetPoint(targetPointNum);
  SetJustPointTrigger("Run");
  if (SettingsData::Entity().isVibrationEnable) Eng().GetDevice().Vibrate();
  if (rhythmGoodMove) rhythmGoodMove->Restart();
  CorrectButtonAction(optionButton);
  lane.Remove(targetPointNum);
  missLog.Right(quizList[scoreValue]);
  ++scoreValue;
  UpdateCurrentCombo(1);
  UpdateVital(getPointPerTarget);
  SetText(hiyokoText, GetHiyokoTextOnCorrect());
  DisplayNextQuestion();
  EndPlayIfAllResolved();
}

void GameManager::CorrectButtonAction(engine::Object& optionButton) {
  buttonEffects.Bounce(optionButton);
}

void GameManager::ActionOnIncorrect(engine::Object& optionButton) {
  buttonEffects.Shake(optionButton);
  SetText(hiyokoText, LocalizeManager::GetIncorrectAnswerText());
  UpdateMaxCombo();
  UpdateCurrentCombo(-currentComboValue);
}

void GameManager::ActionOnNonRhythm(engine::Object& optionButton) {
  buttonEffects.Shake(optionButton);
  SetJustPointTrigger("Run");
  SetText(hiyokoText, LocalizeManager::GetIncorrectRhythmText());
  UpdateMaxCombo();
  UpdateCurrentCombo(-currentComboValue);
}

void GameManager::FailCommonAction() {
  UpdateMaxCombo();
  UpdateCurrentCombo(-currentComboValue);
}

void GameManager::UpdateMaxCombo() {
  if (currentComboValue > maxComboValue) maxComboValue = currentComboValue;
}

void GameManager::UpdateVital(float addValue) {
  vitalValue = std::max(vitalValue + addValue, 0.0f);
  SetNonVitalFill((VITAL_FULL - vitalValue) / VITAL_FULL);
}

float GameManager::NonVitalFill() const {
  return nonVitalGage ? nonVitalGage->FillAmount() : 0.0f;
}

void GameManager::SetNonVitalFill(float fill) {
  if (nonVitalGage) nonVitalGage->SetFillAmount(fill);
}

// ---- Result -------------------------------------------------------------------------------------

void GameManager::OnMissListButton() {
  if (isMovingOtherScene || gameStatus != GAME_STATUS::RESULT) return;
  if (MissListPanel* list = missListPanel.Get()) list->Open(MissListPanel::Lines(missLog.Misses()));
}

void GameManager::UpdateAnswerCountsOnEnd() {
  // The stage's misses were queued on the store as they happened; this save writes them with the counts.
  if (engine::Text* label = missListButtonText.Get())
    label->text = LocalizeManager::GetText(missLog.Empty() ? "noMissText" : "missListButtonText");
  AddAnswerCounts(SettingsData::Entity().selectedQuizType, scoreValue);
}

void GameManager::ResultAction() {
  // The music fades out, then stops.
  if (music && music->GetComponent<engine::AudioSource>()) {
    engine::Handle piece = music;
    auto fade = Tw().Sequence();
    fade->Append(Tw().Value(
        [piece] {
          auto* s = piece ? piece->GetComponent<engine::AudioSource>() : nullptr;
          return s ? s->Volume() : 0.0f;
        },
        [piece](float v) {
          if (auto* s = piece ? piece->GetComponent<engine::AudioSource>() : nullptr) s->SetVolume(v);
        },
        0.0f, MUSIC_FADE_SECONDS));
    fade->AppendCallback([piece] {
      if (auto* s = piece ? piece->GetComponent<engine::AudioSource>() : nullptr) s->Stop();
    });
    fade->SetLink(*music);
    fade->Play();
  }
  // The figures the result will show: the gauge as the stage left it, the best combo, the score.
  resultVitalFillAmount = NonVitalFill();
  UpdateMaxCombo();
  SetText(resultScoreValue, std::to_string(scoreValue) + "/" + std::to_string(finishZoneNum));
  SetText(resultComboValue, std::to_string(maxComboValue));
  // The result's timeline: the panel drops, the figures come in one by one, the gauge charges, the
  // mascot judges; a skip completes it at once.
  auto seq = Tw().Sequence();
  seq->InsertCallback(RESULT_PANEL_DROP_AT, [this] {
    SetNonVitalFill(1);
    Show(vitalGagePanel, false);
  });
  if (resultPanel) {
    auto drop = Tw().Move(*resultPanel, {0, 0, 0}, RESULT_PANEL_DROP_SECONDS);
    drop->SetEase(engine::Ease::OUT_BOUNCE);
    seq->Insert(RESULT_PANEL_DROP_AT, drop);
  }
  seq->InsertCallback(RESULT_FIGURES_AT, [this] { Show(resultSkipButton, true); });
  seq->InsertCallback(RESULT_FIGURES_AT, [this] {
    Show(resultScoreText, true);
    Show(resultScoreValue, true);
    if (soundManager) soundManager->ResultParameterDisplaySE();
  });
  seq->InsertCallback(RESULT_FIGURES_AT, [this] {
    Show(resultComboText, true);
    Show(resultComboValue, true);
    if (soundManager) soundManager->ResultParameterDisplaySE();
  });
  seq->InsertCallback(RESULT_GAUGE_AT, [this] {
    Show(vitalGageResultPanel, true);
    if (soundManager) soundManager->ResultParameterDisplaySE();
  });
  seq->InsertCallback(RESULT_CHARGE_AT, [this] {
    if (soundManager) soundManager->VitalAmountChargeSE();
  });
  if (nonVitalGageResult) {
    engine::Handle gauge = nonVitalGageResult->GetObject().GetHandle();
    seq->Insert(RESULT_CHARGE_AT,
                Tw().Value(
                    [gauge] {
                      auto* image = gauge ? gauge->GetComponent<engine::Image>() : nullptr;
                      return image ? image->FillAmount() : 0.0f;
                    },
                    [gauge](float v) {
                      if (auto* image = gauge ? gauge->GetComponent<engine::Image>() : nullptr)
                        image->SetFillAmount(v);
                    },
                    resultVitalFillAmount, RESULT_CHARGE_SECONDS));
  }
  seq->InsertCallback(RESULT_JUDGE_AT, [this] { JudgeResult(); });
  seq->InsertCallback(RESULT_JUDGE_AT, [this] {
    Show(stageSelectButton, true);
    Show(retryButton, true);
  });
  seq->OnComplete([this] {
    Show(resultSkipButton, false);
    for (const auto* h : {&resultScoreText, &resultComboText, &vitalGageResultPanel}) Show(*h, true);
    Show(resultScoreValue, true);
    Show(resultComboValue, true);
    SetNonVitalFill(resultVitalFillAmount);
    JudgeResult();
    Show(stageSelectButton, true);
    Show(retryButton, true);
  });
  seq->SetLink(GetObject());
  seq->Play();
}

void GameManager::OnResultSkip() {
  Tw().CompleteAll();
  Tw().KillAll();
}

void GameManager::JudgeResult() {
  Show(messagePenguinResultPanel, true);
  if (vitalValue >= CLEAR_VITAL)
    ActionOnClear();
  else
    ActionOnNonClear();
}

void GameManager::ActionOnClear() {
  RequestReview();
  if (hiyokoResult) hiyokoResult->SetTrigger("Happy");
  SetText(hiyokoResultText, GetMessageOnResult());
  UnLockMusic();
  if (soundManager) soundManager->ResultClearJingle();
}

void GameManager::ActionOnNonClear() {
  if (hiyokoResult) hiyokoResult->SetTrigger("Fail");
  SetText(hiyokoResultText, GetMessageOnResult());
  if (soundManager) soundManager->ResultNotClearJingle();
}

const std::string& GameManager::GetMessageOnResult() const {
  return ResultMessage(scoreValue, finishZoneNum, vitalValue);
}

const std::string& GameManager::ResultMessage(int hits, int targets, float vital) {
  if (hits == targets) return LocalizeManager::GetResultPerfectText();
  if (vital >= EXCELLENT_VITAL) return LocalizeManager::GetResultExcellentText();
  if (vital >= CLEAR_VITAL) return LocalizeManager::GetResultGoodText();
  if (vital > LITTLE_MORE_ABOVE) return LocalizeManager::GetResultLittleMoreText();
  return LocalizeManager::GetResultBadText();
}

void GameManager::UnLockMusic() {
  const auto& settings = SettingsData::Entity();
  const auto& order = settings.musicOrder;
  auto at = std::find(order.begin(), order.end(), settings.selectedMusicNo);
  const size_t i = at == order.end() ? 0 : static_cast<size_t>(at - order.begin()) + 1;
  if (i >= order.size()) return;
  const int next = order[i];
  auto& prefs = Eng().Prefs();
  if (prefs.GetInt(PrefsKeys::MusicUnlock(next), 0) != 0) return;
  prefs.SetInt(PrefsKeys::MusicUnlock(next), 1);
  prefs.SetInt(PrefsKeys::MusicUnlockPerform(next), 1);
  // Saved at once: an unlock earned must not be lost if the game is closed on the result screen.
  prefs.Save();
}

// ---- Leaving ------------------------------------------------------------------------------------

void GameManager::Retry() {
  MoveSceneThroughInterstitial(Eng().ActiveSceneName());
}

void GameManager::MoveToMusicSelect() {
  MoveSceneThroughInterstitial("Loading");
}

void GameManager::FlashButton(engine::Object* button) {
  // Bound before the leave handler: a second press of an exit button must not start a second blink.
  if (button && !isMovingOtherScene) FlashObject(*button);
}

void GameManager::MoveSceneThroughInterstitial(const std::string& nextSceneName) {
  if (isMovingOtherScene) return;
  isMovingOtherScene = true;
  SettingsData::Entity().nextSceneName = nextSceneName;
  if (!IsInterstitial()) {
    if (soundManager) soundManager->MusicDecideSE();
    MoveScene(nextSceneName);
    return;
  }
  auto seq = Tw().Sequence();
  seq->AppendCallback([this] {
    SetText(hiyokoResultText, LocalizeManager::GetBeforeCMText());
    if (soundManager) soundManager->MusicDecideSE();
  });
  seq->AppendInterval(BEFORE_AD_SECONDS);
  seq->AppendCallback([this] {
    if (AdInterstitial* interstitial = adInterstitial.Get())
      interstitial->Show();
    else
      engine::Engine::Get().LoadScene(SettingsData::Entity().nextSceneName);
  });
  seq->SetLink(GetObject());
  seq->Play();
}

bool GameManager::IsInterstitial() {
  auto& settings = SettingsData::Entity();
  if (settings.interstitialPoint < 0) {
    ++settings.interstitialPoint;
    return false;
  }
  AdInterstitial* interstitial = adInterstitial.Get();
  if (!interstitial || !interstitial->IsLoaded() || interstitial->showing) return false;
  settings.interstitialPoint = 0;
  return true;
}

// ---- Store review ---------------------------------------------------------------------------------

void GameManager::RequestReview() {
  auto& prefs = Eng().Prefs();
  if (prefs.GetInt(PrefsKeys::ALREADY_REVIEW, 0) == 1) return;
  // Asked once per installation, whatever the store answers.
  prefs.SetInt(PrefsKeys::ALREADY_REVIEW, 1);
  prefs.Save();
  Eng().StartRoutine(GetObject(), RequestReviewAndroid());
}

engine::Routine GameManager::RequestReviewAndroid() {
  engine::ReviewService* service = engine::ReviewService::Current();
  if (!service) co_return;
  auto request = service->RequestReviewFlow();
  // Polled once a frame (a plain wait keeps clear of awaiting temporaries that own state).
  while (!request->IsDone()) co_await engine::WaitForNextFrame{};
  if (request->Error() != engine::ReviewErrorCode::NONE) co_return;
  auto launch = service->LaunchReviewFlow(request->Info());
  while (!launch->IsDone()) co_await engine::WaitForNextFrame{};
}

}  // namespace zolvani
