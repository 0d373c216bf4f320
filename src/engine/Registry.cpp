#include "engine/Registry.h"

#include "engine/Properties.h"

namespace engine {

std::unique_ptr<Component> Registry::Create(const std::string& type, const nlohmann::json& props) const {
  auto it = factories.find(type);
  if (it == factories.end()) return nullptr;
  std::unique_ptr<Component> component = it->second();
  ReadDeclaredProperties(*component, props);
  return component;
}

const Registry::Handler* Registry::FindHandler(const std::string& name) const {
  auto it = handlers.find(name);
  return it == handlers.end() ? nullptr : &it->second;
}

}  // namespace engine
