#include "SceneEdit.h"

#include <fstream>

namespace zolvani::testing {

nlohmann::json ShippedSceneJson(const std::string& scene) {
  return nlohmann::json::parse(std::ifstream(std::string(ZOLVANI_ASSETS_DIR) + "/scenes/" + scene + ".json"));
}

void DropObject(nlohmann::json& objects, const std::string& name) {
  for (auto it = objects.begin(); it != objects.end();) {
    if (it->value("name", "") == name) {
      it = objects.erase(it);
      continue;
    }
    if (it->contains("children")) DropObject((*it)["children"], name);
    ++it;
  }
}

}  // namespace zolvani::testing
