#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

// The objects of one screen. Owned by the engine; replaced whole when the scene changes.
class Scene {
 public:
  explicit Scene(std::string name) : name(std::move(name)) {}
  ~Scene();
  const std::string& Name() const { return name; }

  // A new, empty object at the root or under `parent`. Its components' Awake runs when they are added
  // through the engine (Engine::AddComponent) or when a file is loaded.
  Object& CreateObject(const std::string& objectName, Object* parent = nullptr);
  const std::vector<std::shared_ptr<Object>>& Roots() const { return roots; }

  // Searches every object of the scene, shown or hidden, depth first.
  Object* Find(std::string_view objectName) const;
  std::vector<Object*> FindWithTag(std::string_view tag) const;
  Component* FindComponentByType(std::string_view typeName) const;
  template <class F>
  void Visit(F&& f) const {
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->Visit(f);
  }
  // The widget styles its file may use: the game's shared ones with the file's own over them. Null for
  // a scene not built from a file (the shared ones then apply).
  const nlohmann::json& Styles() const { return styles; }
  void SetStyles(nlohmann::json s) { styles = std::move(s); }

 private:
  friend class Object;
  friend class Engine;
  void Adopt(std::shared_ptr<Object> object);       // becomes a root
  std::shared_ptr<Object> Release(Object& object);  // removed from the roots
  // Lists the object under its name, for Find. Entries of objects gone, renamed or moved to another
  // scene are skipped when found and dropped then.
  void Index(Object& object);
  std::string name;
  std::vector<std::shared_ptr<Object>> roots;
  mutable std::unordered_map<std::string, std::vector<std::weak_ptr<Object>>> byName;
  nlohmann::json styles;
};

}  // namespace engine
