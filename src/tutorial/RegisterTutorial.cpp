#include "tutorial/RegisterTutorial.h"

#include "engine/Registry.h"
#include "tutorial/OptionControllerTutorial.h"
#include "tutorial/TargetPointTutorial.h"
#include "tutorial/TutorialManager.h"

namespace zolvani {

void RegisterTutorial(engine::Registry& registry) {
  registry.RegisterComponent<TutorialManager>("TutorialManager");
  registry.RegisterComponent<OptionControllerTutorial>("OptionControllerTutorial");
  registry.RegisterComponent<TargetPointTutorial>("TargetPointTutorial");
  registry.RegisterHandler("TutorialManager.ForwardMessage", &TutorialManager::ForwardMessage);
  registry.RegisterHandler("TutorialManager.OnPauseButton", &TutorialManager::OnPauseButton);
  registry.RegisterHandler("TutorialManager.OnReturnButtonOnPausePanel",
                           &TutorialManager::OnReturnButtonOnPausePanel);
  registry.RegisterHandler("TutorialManager.JustMeetPoint", &TutorialManager::JustMeetPoint);
}

}  // namespace zolvani
