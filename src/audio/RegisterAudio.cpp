#include "audio/RegisterAudio.h"

#include "audio/SoundManager.h"
#include "engine/Registry.h"

namespace zolvani {

void RegisterAudio(engine::Registry& registry) {
  registry.RegisterComponent("SoundManager",
                             [](const nlohmann::json& props) -> std::unique_ptr<engine::Component> {
                               return SoundManager::FromJson(props);
                             });
  // Music select's list plays it on every change of panel.
  registry.RegisterHandler("SoundManager.MusicChangeSE", &SoundManager::MusicChangeSE);
}

}  // namespace zolvani
