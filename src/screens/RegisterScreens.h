#pragma once

namespace engine {
class Registry;
}

namespace zolvani {

// The title, loading and music select screens' components and button handlers.
void RegisterScreens(engine::Registry& registry);

}  // namespace zolvani
