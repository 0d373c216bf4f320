#include "tutorial/RegisterTutorial.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "tutorial/OptionControllerTutorial.h"
#include "tutorial/TargetPointTutorial.h"
#include "tutorial/TutorialManager.h"

namespace zolvani {

void RegisterTutorial(engine::Registry& registry) {
  registry.RegisterComponent(
      "TutorialManager", [](const nlohmann::json&) -> std::unique_ptr<engine::Component> {
        // Without its ice creams the demonstration would never reach the navi and the script would
        // wait for ever: refuse the scene instead.
        if (engine::Engine::Exists() &&
            !engine::Engine::Get().GetResources().FindTemplate(TutorialManager::TARGET_POINT_TEMPLATE))
          throw std::runtime_error(std::string("target point template \"") +
                                   TutorialManager::TARGET_POINT_TEMPLATE + "\" not found");
        return std::make_unique<TutorialManager>();
      });
  registry.RegisterComponent<OptionControllerTutorial>("OptionControllerTutorial");
  registry.RegisterComponent<TargetPointTutorial>("TargetPointTutorial");
  registry.RegisterHandler("TutorialManager.ForwardMessage", &TutorialManager::ForwardMessage);
  registry.RegisterHandler("TutorialManager.OnPauseButton", &TutorialManager::OnPauseButton);
  registry.RegisterHandler("TutorialManager.OnReturnButtonOnPausePanel",
                           &TutorialManager::OnReturnButtonOnPausePanel);
  registry.RegisterHandler("TutorialManager.JustMeetPoint", &TutorialManager::JustMeetPoint);
}

}  // namespace zolvani
