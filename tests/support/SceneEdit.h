#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace zolvani::testing {

// A shipped scene file as JSON ("ModeBScene": assets/scenes/ModeBScene.json).
nlohmann::json ShippedSceneJson(const std::string& scene);

// Takes every object named `name` out of a list of scene objects, children and all, at any depth.
void DropObject(nlohmann::json& objects, const std::string& name);

}  // namespace zolvani::testing
