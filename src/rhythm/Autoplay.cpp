#include "rhythm/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Ads.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "play/TargetPoint.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "rhythm/GameManager.h"

namespace zolvani {

namespace {

constexpr float ADVERT_LOOK_SECONDS = 1.5f;  // how long the demo looks at an advert before closing it

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

bool Shown(const char* name) {
  engine::Object* o = engine::Engine::Get().Find(name);
  return o && !o->Destroyed() && o->ActiveInHierarchy();
}

std::string LabelText(engine::Object* o) {
  auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

}  // namespace

Autoplay::Autoplay(Options o) : options(std::move(o)) {}
Autoplay::~Autoplay() = default;

void Autoplay::Prepare() {
  auto& settings = SettingsData::Entity();
  if (options.music >= 0) settings.selectedMusicNo = options.music;
  settings.selectedQuizType = options.quizType >= 1 ? options.quizType : 1;
}

bool Autoplay::AnswersRight(int index, float accuracy) {
  if (accuracy >= 1) return true;
  if (accuracy <= 0) return false;
  auto upTo = [&](int n) { return std::floor(static_cast<double>(n) * accuracy + 0.5); };
  return upTo(index + 1) > upTo(index);
}

std::string Autoplay::ResultLine() {
  const auto& settings = SettingsData::Entity();
  auto& eng = engine::Engine::Get();
  engine::Object* gauge = eng.Find("NonVitalGageResult");
  auto* overlay = gauge ? gauge->GetComponent<engine::Image>() : nullptr;
  // The overlay covers what is not earned: a fill of f shows a gauge of (1 - f) of the full 50.
  const float vital = overlay ? GameManager::VITAL_FULL * (1 - overlay->FillAmount()) : 0.0f;
  engine::Object* mascot = eng.Find("HiyokoResult");
  auto* animator = mascot ? mascot->GetComponent<engine::Animator>() : nullptr;
  const bool cleared = animator && animator->TriggerCount("Happy") > 0;
  return "result: music " + std::to_string(settings.selectedMusicNo) + " type " +
         std::to_string(settings.selectedQuizType) + " score " + LabelText(eng.Find("ResultScoreValue")) +
         " max-combo " + LabelText(eng.Find("ResultComboValue")) + " gauge " + Number(vital) + " " +
         (cleared ? "cleared" : "not-cleared");
}

void Autoplay::TapCentre(engine::Object& object) {
  engine::Rect r = object.ScreenRect();
  auto& eng = engine::Engine::Get();
  eng.PushInput({engine::InputEvent::Type::POINTER_DOWN, {r.cx, r.cy}});
  eng.PushInput({engine::InputEvent::Type::POINTER_UP, {r.cx, r.cy}});
}

void Autoplay::CloseAdverts() {
  auto& eng = engine::Engine::Get();
  engine::Object* close = engine::AdNetwork::CloseControlOnShow();
  if (!close || close->Destroyed() || !close->ActiveInHierarchy()) {
    advertSeenAt = -1;
    return;
  }
  if (advertSeenAt < 0) advertSeenAt = eng.UnscaledTime();
  if (options.oneStage || eng.UnscaledTime() - advertSeenAt >= ADVERT_LOOK_SECONDS) {
    TapCentre(*close);
    advertSeenAt = -1;
  }
}

bool Autoplay::AfterFrame() {
  auto& eng = engine::Engine::Get();
  CloseAdverts();
  GameManager* gm =
      eng.ActiveSceneName() == GameManager::SCENE_NAME ? eng.FindComponent<GameManager>() : nullptr;
  if (!gm) {
    // A stage scene without its manager would never end: a demo or a soak run stops and says why.
    if (eng.ActiveSceneName() == GameManager::SCENE_NAME) {
      eng.GetDevice().LogError(std::string(GameManager::SCENE_NAME) + " has no GameManager; autoplay stops");
      return false;
    }
    return true;
  }
  using Status = AbstractGameManager::GAME_STATUS;
  // A stage started again may reuse the old manager's memory: a fresh countdown also means a new stage.
  if (gm != current || (reported && gm->GetGameStatus() == Status::INIT)) {
    current = gm;
    // The bank in the language of this stage, as the stage's own questions are.
    bank = std::make_unique<QuizMakerChemicalQuiz>(SettingsData::Entity().selectedQuizType);
    next = 0;
    misses = 0;
    reported = retried = false;
  }
  switch (gm->GetGameStatus()) {
    case Status::PLAY:
      Drive();
      break;
    case Status::RESULT:
      // The figures are all on the panel once its buttons are.
      if (Shown("RetryButton")) {
        if (!reported) {
          reported = true;
          ++stages;
          if (options.print) options.print(ResultLine());
        }
        if (options.oneStage) {
          eng.Prefs().Save();
          return false;
        }
        if (!retried) {
          retried = true;
          if (engine::Object* retry = eng.Find("RetryButton")) TapCentre(*retry);
        }
      }
      break;
    default:
      break;
  }
  return true;
}

std::string Autoplay::RightAnswerShown() const {
  auto& eng = engine::Engine::Get();
  const std::string shown = LabelText(eng.Find("Question"));
  if (!bank || shown.empty()) return "";
  for (engine::Object* option : eng.FindWithTag("Option")) {
    std::string answer = LabelText(option->FindChild("Text"));
    for (const auto& entry : bank->List())
      if (entry.sentence == shown && entry.answer == answer) return answer;
  }
  return "";
}

void Autoplay::Drive() {
  auto& eng = engine::Engine::Get();
  Music* piece = eng.FindComponent<Music>();
  engine::Object* row = eng.Find("TargetPointRow");
  engine::Object* just = eng.Find("JustPoint");
  if (!piece || !row || !just) return;
  // The ice creams still coming, by beat; each one's distance from the mascot tells the time.
  std::vector<bool> live(piece->zones.size(), false);
  float t = -1;
  for (const auto& child : row->Children()) {
    auto* point = child->Destroyed() ? nullptr : child->GetComponent<TargetPoint>();
    const int index = point ? point->Index() : -1;
    if (!point || point->Collapsed() || index < 0 || index >= static_cast<int>(live.size())) continue;
    live[static_cast<size_t>(index)] = true;
    t = piece->zones[static_cast<size_t>(index)].just -
        (child->WorldPosition().x - just->WorldPosition().x) / GameManager::TARGET_SPEED;
  }
  if (t < 0) return;
  const float halfFrame = eng.DeltaTime() * 0.5f;
  // A calibrated player presses that much after the beat, and is judged that much earlier.
  const float offset = GameManager::TimingOffset();
  while (next < piece->zones.size()) {
    const auto& zone = piece->zones[next];
    if (!live[next] || t - offset > zone.to) {  // resolved, or too late to act on
      ++next;
      continue;
    }
    if (t + halfFrame < zone.just + offset) return;  // not yet: the press in the next frame is judged at t
    // An earlier window still open whose target is gone would swallow the press: wait for it to close.
    const int judged = piece->IsSafeZone(t - offset);
    if (judged >= 0 && judged < static_cast<int>(next)) return;
    const bool right = AnswersRight(static_cast<int>(next), options.accuracy);
    const bool answerWrong = !right && (misses++ % 2 == 1);
    if (right || answerWrong) {
      const std::string answer = RightAnswerShown();
      for (engine::Object* option : eng.FindWithTag("Option")) {
        const std::string text = LabelText(option->FindChild("Text"));
        if (!text.empty() && (text == answer) == right) {
          TapCentre(*option);
          break;
        }
      }
    }
    ++next;
    return;  // one press per frame
  }
}

}  // namespace zolvani
