/*
 * Finds the main camera afresh on each call by visiting objects; nothing is cached, so a scene
 * switch needs no reset here.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"

namespace engine {

Camera* Camera::Main() {
  if (!Engine::Exists()) return nullptr;
  Camera* found = nullptr;
  auto look = [&](Object& o) {
    if (found || o.Destroyed() || !o.ActiveInHierarchy()) return;
    found = o.GetComponent<Camera>();
  };
  Engine& e = Engine::Get();
  e.ActiveScene().Visit(look);
  if (!found) e.PersistentObjects().Visit(look);
  return found;
}

}  // namespace engine
