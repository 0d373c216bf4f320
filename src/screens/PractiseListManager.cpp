/*
 * Loads the questions to practise once, in Start, and lets both button handlers work from that
 * same copy. The first handler turns the entries into lines for the panel; the second hands them
 * to MissBook and then asks for the practice scene. Once that move has begun, isMovingOtherScene
 * makes further presses of either button do nothing.
 */
#include "screens/PractiseListManager.h"

#include "engine/Engine.h"
#include "text/LocalizeManager.h"

namespace zolvani {

void PractiseListManager::Start() {
  auto& eng = engine::Engine::Get();
  // Without a store the entries stay empty, so the button shows the empty text and both handlers
  // return early.
  if (eng.HasPrefs()) entries = MissBook::ToPractise(eng.Prefs());
  buttonText->text = entries.empty() ? LocalizeManager::GetText("practiseEmptyText")
                                     : LocalizeManager::GetText("practiseLabel") + " (" +
                                           std::to_string(entries.size()) + ")";
  list->SetTitle("practiseLabel");
  list->SetAction("practiseButtonText", [this] { OnPractiseButton(); });
}

void PractiseListManager::OnPractiseListButton() {
  if (isMovingOtherScene || entries.empty()) return;
  std::vector<MissListPanel::Line> lines;
  lines.reserve(entries.size());
  for (const MissBook::Entry& e : entries)
    lines.push_back({e.question, e.answer,
                     LocalizeManager::GetText("practiseTimesText") + std::to_string(e.timesMissed)});
  list->Open(std::move(lines));
}

void PractiseListManager::OnPractiseButton() {
  if (isMovingOtherScene || entries.empty()) return;
  isMovingOtherScene = true;
  MissBook::SetPractiseFirst(entries);
  // Undoes both steps above: takes the questions back out of MissBook and lets the buttons work
  // again.
  auto reopen = [this] {
    MissBook::TakePractiseFirst();
    isMovingOtherScene = false;
  };
  if (!MoveScene(PRACTICE_SCENE, reopen)) return;
  // Practice plays its own music, as when it is entered from the title.
  if (engine::Object* bgm = titleBGM.Get()) engine::Engine::Get().Destroy(*bgm);
  if (SoundManager* sound = soundManager.Get()) sound->MusicDecideSE();
}

}  // namespace zolvani
