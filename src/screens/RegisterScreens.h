#pragma once

namespace engine {
class Registry;
}

namespace zolvani {

// The front-end screens' components and button handlers: title, loading, music select, record and
// settings, screen fitting and the decorations.
void RegisterScreens(engine::Registry& registry);

}  // namespace zolvani
