#include "screens/MusicSelectScrollMapController.h"

#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "screens/MusicSelectManager.h"

namespace zolvani {

void MusicSelectScrollMapController::Start() {
  auto* list = GetObject().GetComponent<engine::ScrollSnap>();
  if (list && manager) {
    // The panels are rotated so that the last chosen piece is on the first one: open there, on the
    // panel that shows it, not on the panel whose index happens to equal its number.
    const int selected = SettingsData::Entity().selectedMusicNo;
    for (int panel = 0; panel < list->PanelCount(); ++panel)
      if (auto* music = manager->MusicOnPanel(panel); music && music->musicNo == std::to_string(selected)) {
        list->SetPanelImmediately(panel);
        break;
      }
  }
  if (!manager) return;
  manager->MusicChange();
  manager->SetMusicSelectStatus(MUSIC_SELECT_STATUS::SELECTING);
}

void MusicSelectScrollMapController::Turn(int by) {
  if (!manager || manager->GetMusicSelectStatus() != MUSIC_SELECT_STATUS::SELECTING) return;
  if (auto* list = GetObject().GetComponent<engine::ScrollSnap>()) list->GoToPanel(list->CurrentPanel() + by);
}

void MusicSelectScrollMapController::OnNextPanel() {
  Turn(1);
}

void MusicSelectScrollMapController::OnPreviousPanel() {
  Turn(-1);
}

}  // namespace zolvani
