#include "core/RegisterCore.h"

#include "core/Music.h"
#include "engine/Registry.h"

namespace zolvani {

void RegisterCore(engine::Registry& registry) {
  registry.RegisterComponent<Music>("Music");
}

}  // namespace zolvani
