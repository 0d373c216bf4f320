#include "audio/RegisterAudio.h"

#include "audio/SoundManager.h"
#include "engine/Registry.h"

namespace zolvani {

void RegisterAudio(engine::Registry& registry) {
  registry.RegisterComponent<SoundManager>("SoundManager");
  // Music select's list plays it on every change of panel.
  registry.RegisterHandler("SoundManager.MusicChangeSE", &SoundManager::MusicChangeSE);
}

}  // namespace zolvani
