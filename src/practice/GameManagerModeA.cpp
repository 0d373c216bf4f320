#include "practice/GameManagerModeA.h"

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "play/Popup.h"
#include "quiz/QuizMaker.h"
#include "social/AdInterstitial.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

GameManagerModeA::GameManagerModeA() = default;
GameManagerModeA::~GameManagerModeA() = default;

void GameManagerModeA::Say(const std::string& text) {
  if (hiyokoText) hiyokoText->text = text;
}

void GameManagerModeA::Start() {
  // The fixed labels come from their catalogue entries (the needs above); the figures start at 0.
  scoreUI->text = "0";
  maxComboUI->text = "0";
  std::vector<engine::Object*> buttons = options.All();
  buttonEffects.Attach(buttons);
  Popup::BuildCombo(*this, *comboLabel);
  scoreValue = 0;
  ConfirmQuizType();
}

// ---- Choosing a type ------------------------------------------------------------------------------

void GameManagerModeA::ConfirmQuizType() {
  if (isMovingOtherScene) return;
  Pause();
  Say(LocalizeManager::GetNonRhythmInitHiyokoText());
}

void GameManagerModeA::Pause() {
  gameStatus = GAME_STATUS::STOP;
  Show(quizTypeSelectPanel.Get(), true);
}

void GameManagerModeA::OnSelectedQuizType(int quizType) {
  // Only the four types have questions; a type button with any other number asks for nothing.
  if (isMovingOtherScene || quizType < 1 || quizType > 4) return;
  SettingsData::Entity().selectedQuizType = quizType;
  Say(LocalizeManager::GetNonRhythmStartHiyokoText());
  maker = ChoiceQuizMaker();
  Play();
  if (engine::Object* old = music.Get()) {
    if (auto* piece = old->GetComponent<Music>(); piece && soundManager) soundManager->StopMusic(*piece);
    Eng().Destroy(*old);
  }
  music = engine::Handle();
  // The piece whose number is the type's, whatever was picked in music select.
  if (engine::Object* created = Eng().Instantiate(MUSIC_PREFIX + std::to_string(quizType), {0, 0, 0})) {
    music = created->GetHandle();
    if (auto* piece = created->GetComponent<Music>(); piece && soundManager)
      soundManager->PlayMusic(*piece, true);
  }
}

void GameManagerModeA::Play() {
  Show(quizTypeSelectPanel.Get(), false);
  DisplayNextQuestion();
  gameStatus = GAME_STATUS::PLAY;
}

// ---- Questions and judging ------------------------------------------------------------------------

void GameManagerModeA::DisplayNextQuestion() {
  if (!maker) return;
  Quiz quiz = maker->MakeQuiz(optionNum);
  if (question) question->text = quiz.sentence;
  answer = quiz.answer;
  for (int i = 0; i < optionNum && i < static_cast<int>(options.Count()); ++i) {
    engine::Object* button = options[static_cast<size_t>(i)];
    engine::Object* label = button ? button->FindChild("Text") : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
      text->text =
          i < static_cast<int>(quiz.options.size()) ? quiz.options[static_cast<size_t>(i)] : std::string();
  }
}

bool GameManagerModeA::IsCorrectCalc(const std::string& answerString) const {
  return answerString == answer;
}

void GameManagerModeA::JudgeAnswer(const std::string& answerString, engine::Object& optionButton) {
  if (IsCorrectCalc(answerString))
    ActionOnCorrect(optionButton);
  else
    ActionOnIncorrect(optionButton);
}

void GameManagerModeA::ActionOnCorrect(engine::Object& optionButton) {
  CorrectButtonAction(optionButton);
  if (soundManager) soundManager->CorrectSE();
  ++scoreValue;
  if (scoreUI) scoreUI->text = std::to_string(scoreValue);
  UpdateCurrentCombo(1);
  UpdateMaxCombo();
  Say(GetHiyokoTextOnCorrect());
  DisplayNextQuestion();
  UpdateAnswerCounts();
}

void GameManagerModeA::CorrectButtonAction(engine::Object& optionButton) {
  buttonEffects.Bounce(optionButton);
}

void GameManagerModeA::ActionOnIncorrect(engine::Object& optionButton) {
  buttonEffects.Shake(optionButton);
  Say(LocalizeManager::GetIncorrectAnswerText());
  // The streak that is about to break is recorded first.
  UpdateMaxCombo();
  UpdateCurrentCombo(-currentComboValue);
}

void GameManagerModeA::UpdateMaxCombo() {
  if (currentComboValue > maxComboValue) maxComboValue = currentComboValue;
  if (maxComboUI) maxComboUI->text = std::to_string(maxComboValue);
}

// ---- Leaving --------------------------------------------------------------------------------------

void GameManagerModeA::OnQuitButton() {
  if (isMovingOtherScene) return;
  isMovingOtherScene = true;
  Say(LocalizeManager::GetNonRhythmEndHiyokoText());
  for (auto* panel :
       {&quizTypeSelectPanel, &scorePanel, &comboPanel, &questionWindowRow, &optionPanel, &cancelButton})
    Show(panel->Get(), false);
  if (soundManager) soundManager->MusicDecideSE();
  if (engine::Object* m = music.Get())
    if (auto* piece = m->GetComponent<Music>(); piece && soundManager) soundManager->StopMusic(*piece);
  ShowInterstitial();
}

void GameManagerModeA::ShowInterstitial() {
  AdInterstitial* ad = adInterstitial.Get();
  if (!ad || !ad->IsLoaded() || ad->showing) {
    // No advert to wait for: after the good-bye the player goes back to the title rather than being
    // left on the emptied screen.
    MoveScene("Title");
    return;
  }
  SettingsData::Entity().nextSceneName = "Title";
  auto& tweens = Eng().GetTweens();
  auto sequence = tweens.Sequence();
  sequence->AppendCallback([this] {
    if (soundManager) soundManager->MusicDecideSE();
  });
  sequence->AppendInterval(BEFORE_AD_SECONDS);
  sequence->AppendCallback([this] {
    if (AdInterstitial* interstitial = adInterstitial.Get()) interstitial->Show();
  });
  sequence->SetLink(GetObject());
  sequence->Play();
}

}  // namespace zolvani
