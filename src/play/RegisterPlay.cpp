#include "play/RegisterPlay.h"

#include "engine/Registry.h"
#include "play/TargetPoint.h"

namespace zolvani {

void RegisterPlay(engine::Registry& registry) {
  registry.RegisterComponent<TargetPoint>("TargetPoint");
}

}  // namespace zolvani
