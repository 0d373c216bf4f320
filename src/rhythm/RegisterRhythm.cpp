#include "rhythm/RegisterRhythm.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/Widgets.h"
#include "rhythm/GameManager.h"
#include "rhythm/OptionController.h"

namespace zolvani {

namespace {

float NumberProperty(const nlohmann::json& props, const char* name, float fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + name + "\" must be a number");
  return it->get<float>();
}

// Builds the template once into a scene of its own, which is thrown away: whatever would make every
// ice cream fail (bad JSON, an unknown component, a missing picture, a template that includes itself)
// fails here, at load, with the loader's message.
void CheckTargetPointTemplate(const std::string& path) {
  auto& eng = engine::Engine::Get();
  if (!eng.GetResources().FindTemplate(path))
    throw std::runtime_error("target point template \"" + path + "\" not found");
  engine::Scene scratch("TargetPointCheck");
  std::vector<engine::Object*> made;
  std::string error;
  engine::Object* point = engine::SceneLoader::BuildObject(eng, nlohmann::json{{"template", path}}, path,
                                                           scratch, nullptr, made, error);
  if (!point) throw std::runtime_error("target point template: " + error);
  if (!point->GetComponent<TargetPoint>() || !point->GetComponent<engine::Collider2D>())
    throw std::runtime_error("target point template \"" + path + "\" has no TargetPoint or no collider");
}

std::unique_ptr<engine::Component> MakeGameManager(const nlohmann::json& props) {
  GameManager::SceneValues values;
  values.initTime = NumberProperty(props, "initTime", values.initTime);
  values.collapseTimeInit = NumberProperty(props, "collapseTimeInit", values.collapseTimeInit);
  if (auto it = props.find("targetPointTemplate"); it != props.end()) {
    if (!it->is_string()) throw std::runtime_error("\"targetPointTemplate\" must be a text");
    values.targetPointTemplate = it->get<std::string>();
  }
  // Without a template that builds into an ice cream the stage could never count its ice creams and
  // would not end: refuse the scene instead.
  if (engine::Engine::Exists()) CheckTargetPointTemplate(values.targetPointTemplate);
  return std::make_unique<GameManager>(std::move(values));
}

}  // namespace

void RegisterRhythm(engine::Registry& registry) {
  registry.RegisterComponent("GameManager", MakeGameManager);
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
