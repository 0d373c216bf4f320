#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers every component type and button handler of the game. Each module adds its own
// Register...Types function here.
void RegisterGameTypes(engine::Registry& registry);

}  // namespace zolvani
