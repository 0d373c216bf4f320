#pragma once
namespace engine {
class Registry;
}

namespace zolvani {

// Registers the advert components.
void RegisterSocial(engine::Registry& registry);

}  // namespace zolvani
