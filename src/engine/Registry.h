#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

struct HandlerArgs {
  Object* self = nullptr;    // the widget that called
  Object* object = nullptr;  // the argument "self", or the object named by a text argument, if any
  std::string text;
  double number = 0;
  float value = 0;  // a slider's value, a list's panel index
};

// Component types and handlers by name, filled by each module before any scene is loaded.
class Registry {
 public:
  using Handler = std::function<void(Component& target, const HandlerArgs& args)>;

  // Every component type is registered so: its scene file's properties are what it declares
  // (engine::Property, Properties.h), read by Create.
  template <class T>
  void RegisterComponent(const std::string& type) {
    factories[type] = [] { return std::make_unique<T>(); };
  }
  // "Type.Method": the handler runs on the first component of that type found in the scene.
  void RegisterHandler(const std::string& name, Handler handler) { handlers[name] = std::move(handler); }
  template <class T>
  void RegisterHandler(const std::string& name, void (T::*method)()) {
    handlers[name] = [method](Component& c, const HandlerArgs&) { (static_cast<T&>(c).*method)(); };
  }
  template <class T>
  void RegisterHandler(const std::string& name, void (T::*method)(Object*)) {
    handlers[name] = [method](Component& c, const HandlerArgs& a) { (static_cast<T&>(c).*method)(a.object); };
  }

  bool HasComponent(const std::string& type) const { return factories.count(type) != 0; }
  bool HasHandler(const std::string& name) const { return handlers.count(name) != 0; }
  // A new component of a registered type (nullptr for an unknown one) with `props`, its scene file's
  // block, read into its declared properties; throws PropertyError naming a misspelt or wrong key.
  std::unique_ptr<Component> Create(const std::string& type, const nlohmann::json& props) const;
  const Handler* FindHandler(const std::string& name) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>> factories;
  std::map<std::string, Handler> handlers;
};

}  // namespace engine
