#include "engine/SceneContract.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

NeedSlot::NeedSlot(Component* owner, std::string n, bool isOptional)
    : name(std::move(n)), optional(isOptional) {
  if (owner) owner->needs.push_back(this);
}

std::string NeedSlot::ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
