#include "core/RegisterCore.h"

#include <stdexcept>

#include "core/Music.h"
#include "engine/Properties.h"
#include "engine/Registry.h"

namespace zolvani {

namespace {

std::unique_ptr<engine::Component> MakeMusic(const nlohmann::json& props) {
  engine::Properties p(props);
  p.OnlyKeys({"type", "musicNo", "musicName", "musicDetail", "picture", "difficulty"});
  auto music = std::make_unique<Music>();
  music->musicNo = p.Text("musicNo");
  music->musicName = p.Text("musicName");
  music->musicDetail = p.Text("musicDetail");
  music->picture = p.Text("picture");
  music->difficulty = p.WholeNumber("difficulty", music->difficulty);
  return music;
}

}  // namespace

void RegisterCore(engine::Registry& registry) {
  registry.RegisterComponent("Music", MakeMusic);
}

}  // namespace zolvani
