#pragma once

namespace engine {
class Registry;
}

namespace zolvani {

// The record and settings screens, screen fitting and the decorations.
void RegisterRecordSettings(engine::Registry& registry);

}  // namespace zolvani
