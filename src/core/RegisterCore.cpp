#include "core/RegisterCore.h"

#include <stdexcept>

#include "core/Music.h"
#include "engine/Registry.h"

namespace zolvani {

namespace {

std::string TextProperty(const nlohmann::json& props, const char* name) {
  auto it = props.find(name);
  if (it == props.end()) return "";
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + name + "\" must be a text");
  return it->get<std::string>();
}

std::unique_ptr<engine::Component> MakeMusic(const nlohmann::json& props) {
  auto music = std::make_unique<Music>();
  music->musicNo = TextProperty(props, "musicNo");
  music->musicName = TextProperty(props, "musicName");
  music->musicDetail = TextProperty(props, "musicDetail");
  music->picture = TextProperty(props, "picture");
  if (auto it = props.find("difficulty"); it != props.end()) {
    if (!it->is_number_integer()) throw std::runtime_error("\"difficulty\" must be a whole number");
    music->difficulty = it->get<int>();
  }
  return music;
}

}  // namespace

void RegisterCore(engine::Registry& registry) {
  registry.RegisterComponent("Music", MakeMusic);
}

}  // namespace zolvani
