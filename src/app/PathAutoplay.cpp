#include "app/PathAutoplay.h"

#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "rhythm/GameManager.h"
#include "screens/MusicSelectManager.h"

namespace zolvani {

namespace {

const char* QuizTypeButton(int type) {
  switch (type) {
    case 2:
      return "Formula2NameButton";
    case 3:
      return "Name2ElementButton";
    case 4:
      return "Name2FormulaButton";
    default:
      return "Element2NameButton";
  }
}

Autoplay::Options StageOptions(const PathAutoplay::Options& o) {
  Autoplay::Options stage;
  stage.music = o.music;
  stage.quizType = o.quizType;
  stage.accuracy = o.accuracy;
  // The stage's player stops at the result (and closes adverts at once); the way back is ours.
  stage.oneStage = true;
  stage.print = o.print;
  return stage;
}

}  // namespace

PathAutoplay::PathAutoplay(Options o)
    : options(std::move(o)), stage(StageOptions(options)), target(options.music) {}

bool PathAutoplay::Tap(const std::string& objectName) {
  auto& eng = engine::Engine::Get();
  engine::Object* o = eng.Find(objectName);
  if (!o || o->Destroyed() || !o->ActiveInHierarchy()) return false;
  engine::Rect r = o->ScreenRect();
  eng.PushInput({engine::InputEvent::Type::POINTER_DOWN, {r.cx, r.cy}});
  eng.PushInput({engine::InputEvent::Type::POINTER_UP, {r.cx, r.cy}});
  lastPress = eng.UnscaledTime();
  return true;
}

bool PathAutoplay::Looked() const {
  const double now = engine::Engine::Get().UnscaledTime();
  return now - sceneSince >= LOOK_SECONDS && (lastPress < 0 || now - lastPress >= LOOK_SECONDS / 2);
}

bool PathAutoplay::AfterFrame() {
  auto& eng = engine::Engine::Get();
  const std::string& now = eng.ActiveSceneName();
  if (now != scene) {
    scene = now;
    sceneSince = eng.UnscaledTime();
    lastPress = -1;
    pressedHere = false;
    if (scene == MusicSelectManager::SCENE_NAME || scene == GameManager::SCENE_NAME) {
      leftTitle = false;
      returnsToTitle = 0;
    } else if (scene == "Title" && leftTitle) {
      leftTitle = false;
      if (++returnsToTitle >= MAX_RETURNS_TO_TITLE) {
        if (options.warn)
          options.warn("autoplay: the way from the title came back to the title " +
                       std::to_string(returnsToTitle) + " times (a screen on it cannot load); giving up");
        failed = true;
        return false;
      }
    }
  }
  if (scene == GameManager::SCENE_NAME) {
    OnStage();
    return true;
  }
  if (eng.UnscaledTime() - sceneSince > STUCK_SECONDS) {
    if (options.warn) options.warn("autoplay: stuck on the scene \"" + scene + "\"");
    failed = true;
    return false;
  }
  if (scene == "Title") {
    if (!pressedHere && Looked()) pressedHere = leftTitle = Tap("RhythmButton");
  } else if (scene == MusicSelectManager::SCENE_NAME) {
    return OnMusicSelect();
  }
  return true;
}

bool PathAutoplay::OnMusicSelect() {
  auto* manager = engine::Engine::Get().FindComponent<MusicSelectManager>();
  if (!manager || !Looked()) return true;
  if (manager->IsInfoPanelOpen()) {
    if (StagesPlayed() > 0) announced = manager->AnnouncedMusicNo();
    Tap("InfoCloseButton");
    return true;
  }
  if (manager->GetMusicSelectStatus() != MUSIC_SELECT_STATUS::SELECTING) return true;
  if (StagesPlayed() > 0 && stagesLeft == StagesPlayed() && !pressedHere) {
    // Back from a stage: what was unlocked is announced and can be chosen.
    if (options.oneRound) {
      if (options.print) {
        std::string line = "path: back on music select; ";
        if (announced >= 0)
          line += "piece " + std::to_string(announced) + " announced, " +
                  (manager->CanSelect(announced) ? "selectable" : "NOT selectable");
        else
          line += "nothing new announced";
        options.print(line);
      }
      engine::Engine::Get().Prefs().Save();
      return false;
    }
    if (announced >= 0) target = announced;
    announced = -1;
  }
  if (target >= 0 && !manager->CanSelect(target)) {
    if (!warnedLocked && options.warn)
      options.warn("autoplay: piece " + std::to_string(target) + " is still locked; playing the one shown");
    warnedLocked = true;
    target = -1;
  }
  const int shown = manager->GetSelectedMusicNo();
  if (target >= 0 && shown != target) {
    if (!Tap("NextMusicButton")) target = -1;
    return true;
  }
  if (!manager->CanSelect(shown)) {
    Tap("PreviousMusicButton");
    return true;
  }
  engine::Object* panel = engine::Engine::Get().Find("QuizTypeSelectPanel");
  if (!panel || !panel->ActiveInHierarchy()) {
    Tap("BackDecidePanelDecideButton");
  } else if (Tap(QuizTypeButton(options.quizType))) {
    pressedHere = true;
    target = shown;
  }
  return true;
}

void PathAutoplay::OnStage() {
  stage.AfterFrame();  // ends its own part at the result; the way on is ours
  if (StagesPlayed() == stagesLeft || pressedHere || !Looked()) return;
  auto& eng = engine::Engine::Get();
  engine::Object* back = eng.Find("StageSelectButton");
  if (back && back->ActiveInHierarchy() && Tap("StageSelectButton")) {
    pressedHere = true;
    stagesLeft = StagesPlayed();
  }
}

}  // namespace zolvani
