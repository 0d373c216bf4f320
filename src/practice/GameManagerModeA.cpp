#include "practice/GameManagerModeA.h"

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "play/Popup.h"
#include "quiz/QuizMaker.h"
#include "quiz/QuizMakerChemicalQuiz.h"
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
  missLog.SetStore(Eng().HasPrefs() ? &Eng().Prefs() : nullptr);
  practiseFirst = MissBook::TakePractiseFirst();
  ConfirmQuizType();
  // Sent here to practise the words most missed: start at once, with the first one's type.
  if (!practiseFirst.empty()) OnSelectedQuizType(practiseFirst.front().quizType);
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
  // Under the panel the answers and "Type Select" are out of play; put away, they leave the arrow
  // keys and the focus to the panel's buttons.
  Show(optionPanel.Get(), false);
  Show(cancelButton.Get(), false);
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
  Show(optionPanel.Get(), true);
  Show(cancelButton.Get(), true);
  DisplayNextQuestion();
  gameStatus = GAME_STATUS::PLAY;
}

// ---- Questions and judging ------------------------------------------------------------------------

Quiz GameManagerModeA::NextQuiz() {
  while (!practiseFirst.empty()) {
    MissBook::Entry entry = practiseFirst.front();
    practiseFirst.erase(practiseFirst.begin());
    if (entry.quizType < 1 || entry.quizType > 4) continue;
    if (listMakers.empty()) listMakers.resize(4);
    auto& listMaker = listMakers[static_cast<size_t>(entry.quizType - 1)];
    if (!listMaker) listMaker = std::make_unique<QuizMakerChemicalQuiz>(entry.quizType);
    // A question the bank in use no longer has is passed over.
    if (auto quiz = listMaker->MakeQuizFor(entry.line, optionNum)) return *quiz;
  }
  return maker->MakeQuiz(optionNum);
}

void GameManagerModeA::DisplayNextQuestion() {
  if (!maker) return;
  asked = NextQuiz();
  ++askings;
  if (question) question->text = asked.sentence;
  answer = asked.answer;
  for (int i = 0; i < optionNum && i < static_cast<int>(options.Count()); ++i) {
    engine::Object* button = options[static_cast<size_t>(i)];
    engine::Object* label = button ? button->FindChild("Text") : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
      text->text =
          i < static_cast<int>(asked.options.size()) ? asked.options[static_cast<size_t>(i)] : std::string();
  }
}

bool GameManagerModeA::IsCorrectCalc(const std::string& answerString) const {
  return answerString == answer;
}

void GameManagerModeA::JudgeAnswer(const std::string& answerString, engine::Object& optionButton) {
  if (IsCorrectCalc(answerString))
    ActionOnCorrect(optionButton);
  else
    ActionOnIncorrect(optionButton, answerString);
}

void GameManagerModeA::ActionOnCorrect(engine::Object& optionButton) {
  // Counted under the type of the question answered, which for a word to practise may not be the one chosen.
  const int answeredType = asked.line.type != 0 ? asked.line.type : SettingsData::Entity().selectedQuizType;
  missLog.Right(asked);
  CorrectButtonAction(optionButton);
  if (soundManager) soundManager->CorrectSE();
  ++scoreValue;
  if (scoreUI) scoreUI->text = std::to_string(scoreValue);
  UpdateCurrentCombo(1);
  UpdateMaxCombo();
  Say(GetHiyokoTextOnCorrect());
  DisplayNextQuestion();
  AddAnswerCounts(answeredType, 1);
}

void GameManagerModeA::CorrectButtonAction(engine::Object& optionButton) {
  buttonEffects.Bounce(optionButton);
}

void GameManagerModeA::ActionOnIncorrect(engine::Object& optionButton, const std::string& pressed) {
  missLog.Missed(askings, asked, pressed);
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
  // Misses since the last right answer are written now, so the record screen shows them.
  if (Eng().HasPrefs() && Eng().Prefs().Unsaved() > 0) Eng().Prefs().Save();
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
