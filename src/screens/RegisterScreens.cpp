#include "screens/RegisterScreens.h"

#include <stdexcept>

#include "engine/Registry.h"
#include "screens/LoadingManager.h"
#include "screens/MusicSelectManager.h"
#include "screens/MusicSelectScrollMapController.h"
#include "screens/TimingManager.h"
#include "screens/TitleManager.h"

namespace zolvani {

namespace {

float SecondsProperty(const nlohmann::json& props, const char* name, float fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  if (!it->is_number() || it->get<float>() <= 0)
    throw std::runtime_error(std::string("\"") + name + "\" must be a number of seconds above 0");
  return it->get<float>();
}

std::unique_ptr<engine::Component> MakeLoadingManager(const nlohmann::json& props) {
  auto manager = std::make_unique<LoadingManager>();
  manager->waitSec = SecondsProperty(props, "waitSec", manager->waitSec);
  manager->cycle = SecondsProperty(props, "cycle", manager->cycle);
  return manager;
}

}  // namespace

void RegisterScreens(engine::Registry& registry) {
  registry.RegisterComponent<TitleManager>("TitleManager");
  registry.RegisterHandler("TitleManager.OnPomvatra", &TitleManager::OnPomvatra);
  registry.RegisterHandler("TitleManager.OnTutorial", &TitleManager::OnTutorial);
  registry.RegisterHandler("TitleManager.OnNonPomvatra", &TitleManager::OnNonPomvatra);
  registry.RegisterHandler("TitleManager.OnRecord", &TitleManager::OnRecord);
  registry.RegisterHandler("TitleManager.OnSettings", &TitleManager::OnSettings);
  registry.RegisterHandler("TitleManager.OnQuitYes", &TitleManager::OnQuitYes);
  registry.RegisterHandler("TitleManager.OnQuitNo", &TitleManager::OnQuitNo);

  registry.RegisterComponent("LoadingManager", MakeLoadingManager);

  registry.RegisterComponent<MusicSelectManager>("MusicSelectManager");
  registry.RegisterHandler("MusicSelectManager.MusicChange", &MusicSelectManager::MusicChange);
  registry.RegisterHandler("MusicSelectManager.CloseInfoPanel", &MusicSelectManager::CloseInfoPanel);
  registry.RegisterHandler("MusicSelectManager.OnDecideButton", &MusicSelectManager::OnDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnQuizTypeDecideButton",
                           &MusicSelectManager::OnQuizTypeDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnQuizTypeReturnButton",
                           &MusicSelectManager::OnQuizTypeReturnButton);
  registry.RegisterHandler("MusicSelectManager.OnLocalQuizDecideButton",
                           &MusicSelectManager::OnLocalQuizDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnReturnButton", &MusicSelectManager::OnReturnButton);

  registry.RegisterComponent<TimingManager>("TimingManager");
  registry.RegisterHandler("TimingManager.OnTap", &TimingManager::OnTap);
  registry.RegisterHandler("TimingManager.OnKeep", &TimingManager::OnKeep);
  registry.RegisterHandler("TimingManager.OnAgain", &TimingManager::OnAgain);
  registry.RegisterHandler("TimingManager.OnBack", &TimingManager::OnBack);

  registry.RegisterComponent<MusicSelectScrollMapController>("MusicSelectScrollMapController");
  registry.RegisterHandler("MusicSelectScrollMapController.OnNextPanel",
                           &MusicSelectScrollMapController::OnNextPanel);
  registry.RegisterHandler("MusicSelectScrollMapController.OnPreviousPanel",
                           &MusicSelectScrollMapController::OnPreviousPanel);
}

}  // namespace zolvani
