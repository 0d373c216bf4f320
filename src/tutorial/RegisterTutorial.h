#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers the tutorial's manager, its answer buttons, its ice creams and its button handlers.
void RegisterTutorial(engine::Registry& registry);

}  // namespace zolvani
