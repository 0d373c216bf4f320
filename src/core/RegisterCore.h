#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers the game-data component types (Music).
void RegisterCore(engine::Registry& registry);

}  // namespace zolvani
