#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers the rhythm stage's components and button handlers.
void RegisterRhythm(engine::Registry& registry);

}  // namespace zolvani
