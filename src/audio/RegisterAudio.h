#pragma once

namespace engine {
class Registry;
}

namespace zolvani {

// The sound manager's component type.
void RegisterAudio(engine::Registry& registry);

}  // namespace zolvani
