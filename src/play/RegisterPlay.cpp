/*
 * Enters the shared play components and the list panel's button handlers in the registry by name;
 * the component names equal what each class returns from TypeName, and handler names carry the
 * class as prefix.
 */
#include "play/RegisterPlay.h"

#include "engine/Registry.h"
#include "play/MissListPanel.h"
#include "play/TargetPoint.h"

namespace zolvani {

void RegisterPlay(engine::Registry& registry) {
  registry.RegisterComponent<TargetPoint>("TargetPoint");
  registry.RegisterComponent<MissListPanel>("MissListPanel");
  registry.RegisterHandler("MissListPanel.OnCloseButton", &MissListPanel::OnCloseButton);
  registry.RegisterHandler("MissListPanel.OnNextPage", &MissListPanel::OnNextPage);
  registry.RegisterHandler("MissListPanel.OnPreviousPage", &MissListPanel::OnPreviousPage);
  registry.RegisterHandler("MissListPanel.OnActionButton", &MissListPanel::OnActionButton);
}

}  // namespace zolvani
