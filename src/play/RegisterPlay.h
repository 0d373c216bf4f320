#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers the components every play mode shares.
void RegisterPlay(engine::Registry& registry);

}  // namespace zolvani
