#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"  // complete, so that a Need<Text> needs no other include

namespace engine {

// Where a component's declared needs are looked up while its scene or template is built: the objects
// being built first, then the objects already there (the active scene, the survivors).
class ContractScope {
 public:
  virtual ~ContractScope() = default;
  virtual Object* Find(std::string_view name) const = 0;
  virtual std::vector<Object*> FindWithTag(std::string_view tag) const = 0;
  // Makes `label` show the catalogue entry `stem`, now and after every language change.
  virtual void BindEntry(Text& label, const std::string& stem) const = 0;
};

// One declared need of a component. It registers itself with its owner on construction, so a
// component's needs are its members, in the order they are declared.
class NeedSlot {
 public:
  NeedSlot(Component* owner, std::string name, bool optional);
  virtual ~NeedSlot() = default;
  NeedSlot(const NeedSlot&) = delete;
  NeedSlot& operator=(const NeedSlot&) = delete;

  const std::string& Name() const { return name; }  // the object's name, or the tag of a NeedTagged
  bool Optional() const { return optional; }
  virtual bool Tagged() const { return false; }
  // Fills the reference from `scope`. False, with `missing` saying what is not there ("object 'X'",
  // "component Text on object 'X'"), when a required one cannot be found.
  virtual bool Resolve(const ContractScope& scope, std::string& missing) = 0;

 protected:
  // "Text" for engine::Text, "GameManager" for zolvani::GameManager.
  static std::string ShortTypeName(const std::type_info& type);
  std::string name;
  bool optional;
};

// An object (T = Object) or a component on it, found by the object's name. Reads as empty (Get()
// == nullptr) once the object has been destroyed, so it never dangles.
template <class T>
class Need : public NeedSlot {
 public:
  Need(Component* owner, std::string objectName) : NeedSlot(owner, std::move(objectName), false) {}
  // A label that shows the catalogue entry `stem` ("retryText"), re-filled when the language changes.
  Need(Component* owner, std::string objectName, std::string stem) requires std::is_same_v<T, Text>
      : NeedSlot(owner, std::move(objectName), false), entry(std::move(stem)) {}

  T* Get() const {
    Object* o = handle.Get();
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return o;
    else
      return component;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  const std::string& Entry() const { return entry; }

  bool Resolve(const ContractScope& scope, std::string& missing) override {
    handle = Handle();
    component = nullptr;
    Object* o = scope.Find(name);
    if (!o) {
      missing = "object '" + name + "'";
      return optional;
    }
    if constexpr (!std::is_same_v<T, Object>) {
      T* c = o->GetComponent<T>();
      if (!c) {
        missing = "component " + ShortTypeName(typeid(T)) + " on object '" + name + "'";
        return optional;
      }
      component = c;
      if constexpr (std::is_same_v<T, Text>)
        if (!entry.empty()) scope.BindEntry(*c, entry);
    }
    handle = o->GetHandle();
    return true;
  }

 protected:
  struct OptionalNeed {};
  Need(Component* owner, std::string objectName, OptionalNeed)
      : NeedSlot(owner, std::move(objectName), true) {}

 private:
  Handle handle;
  T* component = nullptr;  // valid while `handle` reads as alive: components live as long as their object
  std::string entry;
};

// As Need, but the scene may leave it out: it then stays empty and the load goes on.
template <class T>
class Maybe : public Need<T> {
 public:
  Maybe(Component* owner, std::string objectName)
      : Need<T>(owner, std::move(objectName), typename Need<T>::OptionalNeed{}) {}
};

// Every object with a tag (T = Object), or the component T on each of them; at least one must be
// there. Objects destroyed later drop out of All().
template <class T>
class NeedTagged : public NeedSlot {
 public:
  NeedTagged(Component* owner, std::string tag) : NeedSlot(owner, std::move(tag), false) {}
  bool Tagged() const override { return true; }

  std::vector<T*> All() const {
    std::vector<T*> out;
    for (size_t i = 0; i < handles.size(); ++i)
      if (T* t = (*this)[i]) out.push_back(t);
    return out;
  }
  // As found when the scene was built; nullptr for one destroyed since.
  size_t Count() const { return handles.size(); }
  T* operator[](size_t i) const {
    Object* o = handles[i].Get();
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return o;
    else
      return components[i];
  }

  bool Resolve(const ContractScope& scope, std::string& missing) override {
    handles.clear();
    components.clear();
    for (Object* o : scope.FindWithTag(name)) {
      if constexpr (std::is_same_v<T, Object>) {
        handles.push_back(o->GetHandle());
      } else {
        T* c = o->GetComponent<T>();
        if (!c) {
          missing = "component " + ShortTypeName(typeid(T)) + " on object '" + o->Name() + "' (tagged '" +
                    name + "')";
          return false;
        }
        handles.push_back(o->GetHandle());
        components.push_back(c);
      }
    }
    if (handles.empty()) {
      missing = "an object tagged '" + name + "'";
      return false;
    }
    return true;
  }

 private:
  std::vector<Handle> handles;
  std::vector<T*> components;
};

}  // namespace engine
