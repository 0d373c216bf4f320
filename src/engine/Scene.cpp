#include "engine/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

Object& Scene::CreateObject(const std::string& objectName, Object* parent) {
  auto object = std::make_shared<Object>(objectName);
  object->scene = this;
  if (parent) {
    object->parent = parent;
    object->scene = parent->scene;
    parent->children.push_back(object);
  } else {
    roots.push_back(object);
  }
  if (object->scene) object->scene->Index(*object);
  return *object;
}

void Scene::Index(Object& object) {
  auto& list = byName[object.Name()];
  if (!list.empty() && list.back().lock().get() == &object) return;
  list.push_back(object.weak_from_this());
}

void Scene::Adopt(std::shared_ptr<Object> object) {
  object->Visit([this](Object& o) {
    o.scene = this;
    Index(o);
  });
  roots.push_back(std::move(object));
}

std::shared_ptr<Object> Scene::Release(Object& object) {
  for (auto it = roots.begin(); it != roots.end(); ++it)
    if (it->get() == &object) {
      auto keep = *it;
      roots.erase(it);
      return keep;
    }
  return nullptr;
}

Object* Scene::Find(std::string_view objectName) const {
  // Through the index: most names are one object's, and a scene of thousands is not walked for it.
  auto it = byName.find(std::string(objectName));
  if (it == byName.end()) return nullptr;
  Object* only = nullptr;
  int count = 0;
  std::erase_if(it->second, [&](const std::weak_ptr<Object>& w) {
    auto o = w.lock();
    if (!o || o->Destroyed() || o->scene != this || o->Name() != objectName) return true;
    if (o.get() != only) {
      only = o.get();
      ++count;
    }
    return false;
  });
  if (count == 0) byName.erase(it);
  if (count <= 1) return only;
  // Several objects of that name: the first depth first, as a walk finds it.
  Object* found = nullptr;
  Visit([&](Object& o) {
    if (!found && !o.Destroyed() && o.Name() == objectName) found = &o;
  });
  return found;
}

std::vector<Object*> Scene::FindWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  Visit([&](Object& o) {
    if (!o.Destroyed() && o.Tag() == tag) found.push_back(&o);
  });
  return found;
}

Component* Scene::FindComponentByType(std::string_view typeName) const {
  Component* found = nullptr;
  Visit([&](Object& o) {
    if (!found && !o.Destroyed()) found = o.GetComponentByName(typeName);
  });
  return found;
}

}  // namespace engine
