#include "rhythm/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Ads.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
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

}  // namespace

Autoplay::Autoplay(Options o) : options(std::move(o)) {}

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

std::string Autoplay::ResultLine(const GameManager& gm) {
  const auto& settings = SettingsData::Entity();
  const int maxCombo = std::max(gm.maxComboValue, gm.currentComboValue);
  return "result: music " + std::to_string(settings.selectedMusicNo) + " type " +
         std::to_string(settings.selectedQuizType) + " score " + std::to_string(gm.scoreValue) + "/" +
         std::to_string(gm.finishZoneNum) + " max-combo " + std::to_string(maxCombo) + " gauge " +
         Number(gm.vitalValue) + " " +
         (gm.vitalValue >= GameManager::CLEAR_VITAL ? "cleared" : "not-cleared");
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
    next = 0;
    misses = 0;
    reported = retried = false;
  }
  switch (gm->GetGameStatus()) {
    case Status::PLAY:
      Drive(*gm);
      break;
    case Status::RESULT:
      if (!reported) {
        reported = true;
        ++stages;
        if (options.print) options.print(ResultLine(*gm));
      }
      if (Shown("RetryButton")) {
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

void Autoplay::Drive(GameManager& gm) {
  Music* piece = gm.GetMusic();
  if (!piece) return;
  const float t = gm.collapseTime;
  const float halfFrame = engine::Engine::Get().DeltaTime() * 0.5f;
  while (next < piece->zones.size()) {
    const auto& zone = piece->zones[next];
    if (!gm.lane.IsLive(static_cast<int>(next)) || t > zone.to) {  // resolved, or too late to act on
      ++next;
      continue;
    }
    if (t + halfFrame < zone.just) return;  // not yet: the press in the next frame is judged at t
    // An earlier window still open whose target is gone would swallow the press: wait for it to close.
    const int judged = piece->IsSafeZone(t);
    if (judged >= 0 && judged < static_cast<int>(next)) return;
    const bool right = AnswersRight(static_cast<int>(next), options.accuracy);
    const bool answerWrong = !right && (misses++ % 2 == 1);
    if (right || answerWrong) {
      const auto& quiz = gm.quizList.at(static_cast<size_t>(gm.scoreValue));
      for (const engine::Handle& option : gm.options) {
        engine::Object* label = option ? option->FindChild("Text") : nullptr;
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (text && (text->text == quiz.answer) == right) {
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
