#include "rhythm/RegisterRhythm.h"

#include "engine/Registry.h"
#include "rhythm/GameManager.h"
#include "rhythm/OptionController.h"

namespace zolvani {

void RegisterRhythm(engine::Registry& registry) {
  registry.RegisterComponent<GameManager>("GameManager");
  registry.RegisterComponent<OptionController>("OptionController");
  registry.RegisterHandler("GameManager.OnPauseButton", &GameManager::OnPauseButton);
  registry.RegisterHandler("GameManager.OnReturnButtonOnPausePanel",
                           &GameManager::OnReturnButtonOnPausePanel);
  registry.RegisterHandler("GameManager.OnQuitButton", &GameManager::OnQuitButton);
  registry.RegisterHandler("GameManager.OnStartAgainButton", &GameManager::OnStartAgainButton);
  registry.RegisterHandler("GameManager.OnResultSkip", &GameManager::OnResultSkip);
  registry.RegisterHandler("GameManager.Retry", &GameManager::Retry);
  registry.RegisterHandler("GameManager.MoveToMusicSelect", &GameManager::MoveToMusicSelect);
  registry.RegisterHandler("GameManager.FlashButton", &GameManager::FlashButton);
  registry.RegisterHandler("GameManager.OnMissListButton", &GameManager::OnMissListButton);
}

}  // namespace zolvani
