#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers practice mode's manager and its button handlers.
void RegisterPractice(engine::Registry& registry);

}  // namespace zolvani
