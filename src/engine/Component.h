#pragma once
#include <string>
#include <vector>

namespace engine {

class Object;
class Engine;
class NeedSlot;
class PropertySlot;
enum class Key;

// Behaviour attached to an object. The engine calls these in its frame order (see Engine.h).
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The registered type name ("GameManager", "Text", ...); used by handler lookups.
  virtual const char* TypeName() const = 0;

  virtual void Awake() {}   // the object was created (all of its file or template exists)
  virtual void Start() {}   // its scene started (or, when created later, before its first Update)
  virtual void Update() {}  // every frame while the object is active
  virtual void OnTriggerEnter2D(Object&) {}  // this object's collider entered another's area, or was entered
  virtual void OnTriggerExit2D(Object&) {}   // ... left it (also on destroy or hide while inside)
  virtual void OnApplicationPause(bool) {
  }                            // the app lost focus or was minimised (true), or came back (false)
  virtual void OnDestroy() {}  // the object is being destroyed
  virtual void OnNotify(const std::string&) {}  // a named notification sent to the object
  // Its scene file's properties have been read into what it declares (Properties.h): check them as a
  // whole or load what they name here; throw PropertyError to refuse the scene. Not called for a
  // component added by code.
  virtual void OnPropertiesRead() {}

  Object& GetObject() const { return *owner; }
  bool Started() const { return started; }
  // What this component declares it needs of its scene (SceneContract.h), in declaration order.
  const std::vector<NeedSlot*>& DeclaredNeeds() const { return needs; }
  // The properties it declares (Properties.h), in declaration order: the keys its scene file may give.
  const std::vector<PropertySlot*>& DeclaredProperties() const { return properties; }

 private:
  friend class Object;
  friend class Engine;
  friend class NeedSlot;
  friend class PropertySlot;
  Object* owner = nullptr;
  bool started = false;
  std::vector<NeedSlot*> needs;  // the members that declare what the scene must hold (SceneContract.h)
  std::vector<PropertySlot*> properties;  // the members that declare its scene file's keys (Properties.h)
};

}  // namespace engine
