#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Object;

// A reference to an object that may be destroyed: reads as gone (Get() == nullptr) once the object
// has been destroyed, even before its memory is released at the end of the frame.
class Handle {
 public:
  Handle() = default;
  explicit Handle(const std::shared_ptr<Object>& o) : ref(o), object(o.get()) {}
  Object* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  Object* operator->() const { return Get(); }
  Object& operator*() const { return *Get(); }
  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

 private:
  std::weak_ptr<Object> ref;
  Object* object = nullptr;
};

enum class Anchor {
  CENTER,
  TOP,
  BOTTOM,
  LEFT,
  RIGHT,
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  STRETCH
};
bool ParseAnchor(std::string_view text, Anchor& out);

// Layout of a UI object, in design pixels: its centre sits at `pos` from the anchor point of the
// parent's rectangle (y up). STRETCH fills the parent, `size` then adds to the parent's size.
struct RectTransform {
  Anchor anchor = Anchor::CENTER;
  Vec2 size{100, 100};
};

// A node of the scene tree. UI objects (those with a rect) measure their local position in design
// pixels; world objects in world units (100 design pixels each). Both report world positions in
// world units, so a UI panel can be moved to the world origin like anything else.
class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name; }
  void SetName(std::string n);
  const std::string& Tag() const { return tag; }
  void SetTag(std::string t) { tag = std::move(t); }
  // The buttons and sliders below a focus group are one stop for Tab; ← and → move among them
  // (KeyboardFocus.h). A scene file marks one with "focusGroup": true.
  bool FocusGroup() const { return focusGroup; }
  void SetFocusGroup(bool value) { focusGroup = value; }

  // Shown or hidden. Hidden objects (or objects under a hidden parent) get no Update, are not
  // drawn, take no input and leave every trigger area they were in.
  bool ActiveSelf() const { return active; }
  bool ActiveInHierarchy() const;
  void SetActive(bool value) { active = value; }
  bool Destroyed() const { return destroyed; }

  // Transform.
  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vec3 p) { localPosition = p; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(Vec3 s) { localScale = s; }
  Vec3 LossyScale() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 world);
  // Moves along the object's own axes (there is no rotation, so this is a local move), in local units.
  void Translate(Vec3 delta) { localPosition = localPosition + delta; }

  // UI layout; IsUi() tells whether local units are design pixels.
  bool IsUi() const { return ui; }
  void MakeUi(RectTransform r) {
    ui = true;
    rect = r;
  }
  RectTransform& Rect() { return rect; }
  const RectTransform& Rect() const { return rect; }
  // Size in local units: the rect size for UI objects, `worldSize` for world objects.
  Vec2 LocalSize() const;
  void SetWorldSize(Vec2 s) { worldSize = s; }
  // Where the object is drawn: its rectangle in design pixels, scale applied.
  engine::Rect ScreenRect() const;

  // Tree.
  Object* Parent() const { return parent; }
  const std::vector<std::shared_ptr<Object>>& Children() const { return children; }
  // Moves this object under `newParent` (nullptr: to the scene's root), keeping its world position
  // unless told otherwise.
  void SetParent(Object* newParent, bool keepWorldPosition = true);
  // Child by path ("Panel/Text"), searched below this object; nullptr when there is none.
  Object* FindChild(std::string_view path) const;
  // First descendant with this name, depth first.
  Object* FindDescendant(std::string_view childName) const;
  Handle GetHandle() { return Handle(shared_from_this()); }
  class Scene* GetScene() const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  void Attach(std::unique_ptr<Component> component);
  // The first component that is a T. Looked up once per type and remembered (until a component is
  // added), so that the per-frame lookups of the drawing, input and contact passes cost no
  // dynamic_cast.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (auto& [t, c] : lookups)
      if (*t == *type) return static_cast<T*>(c);
    T* found = nullptr;
    for (auto& c : components)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups.emplace_back(type, found);
    return found;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  Component* GetComponentByName(std::string_view typeName) const;
  // How many components have been attached to any object so far: the engine looks for components
  // to start only when this moved or a waiting one's object was shown.
  static long AttachCount();
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  // Delivers a named notification to every component of this object.
  void Notify(const std::string& message);

  // Visits this object and its descendants, depth first, parents before children.
  template <class F>
  void Visit(F&& f) {
    f(*this);
    for (size_t i = 0; i < children.size(); ++i) children[i]->Visit(f);
  }

 private:
  friend class Scene;
  friend class Engine;
  Vec3 ParentWorldPosition() const;
  Vec2 AnchorOffsetPixels() const;
  Vec2 ParentSizePixels() const;

  std::string name;
  std::string tag;
  bool active = true;
  bool destroyed = false;
  bool ui = false;
  bool focusGroup = false;
  RectTransform rect;
  Vec2 worldSize{1, 1};
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  Object* parent = nullptr;
  class Scene* scene = nullptr;
  std::vector<std::shared_ptr<Object>> children;
  std::vector<std::unique_ptr<Component>> components;
  // Remembered answers of GetComponent<T>: the type asked for and the component (or nullptr). The
  // pointer is the T* itself, stored as void* so that one list serves every type.
  mutable std::vector<std::pair<const std::type_info*, void*>> lookups;
};

}  // namespace engine
