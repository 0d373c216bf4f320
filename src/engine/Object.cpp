#include "engine/Object.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

Object* Handle::Get() const {
  // Objects live and die on the main thread, so a reference that has not expired is still there:
  // no need to lock it (an atomic exchange) on every look.
  if (!object || ref.expired() || object->Destroyed()) return nullptr;
  return object;
}

bool ParseAnchor(std::string_view text, Anchor& out) {
  static const std::pair<std::string_view, Anchor> names[] = {{"center", Anchor::CENTER},
                                                              {"top", Anchor::TOP},
                                                              {"bottom", Anchor::BOTTOM},
                                                              {"left", Anchor::LEFT},
                                                              {"right", Anchor::RIGHT},
                                                              {"topLeft", Anchor::TOP_LEFT},
                                                              {"topRight", Anchor::TOP_RIGHT},
                                                              {"bottomLeft", Anchor::BOTTOM_LEFT},
                                                              {"bottomRight", Anchor::BOTTOM_RIGHT},
                                                              {"stretch", Anchor::STRETCH}};
  for (auto& [name, anchor] : names)
    if (name == text) {
      out = anchor;
      return true;
    }
  return false;
}

Object::Object(std::string n) : name(std::move(n)) {}

void Object::SetName(std::string n) {
  name = std::move(n);
  if (scene) scene->Index(*this);
}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent)
    if (!o->active || o->destroyed) return false;
  return true;
}

Vec3 Object::LossyScale() const {
  Vec3 s = localScale;
  for (const Object* p = parent; p; p = p->parent) s = Mul(s, p->localScale);
  return s;
}

Vec2 Object::ParentSizePixels() const {
  if (parent && parent->ui) {
    Vec2 s = parent->LocalSize();
    return s;
  }
  return {DESIGN_WIDTH, DESIGN_HEIGHT};
}

Vec2 Object::LocalSize() const {
  if (!ui) return worldSize;
  if (rect.anchor == Anchor::STRETCH) return ParentSizePixels() + rect.size;
  return rect.size;
}

Vec2 Object::AnchorOffsetPixels() const {
  Vec2 p = ParentSizePixels();
  float hw = p.x * 0.5f, hh = p.y * 0.5f;
  switch (rect.anchor) {
    case Anchor::TOP:
      return {0, hh};
    case Anchor::BOTTOM:
      return {0, -hh};
    case Anchor::LEFT:
      return {-hw, 0};
    case Anchor::RIGHT:
      return {hw, 0};
    case Anchor::TOP_LEFT:
      return {-hw, hh};
    case Anchor::TOP_RIGHT:
      return {hw, hh};
    case Anchor::BOTTOM_LEFT:
      return {-hw, -hh};
    case Anchor::BOTTOM_RIGHT:
      return {hw, -hh};
    default:
      return {0, 0};
  }
}

Vec3 Object::ParentWorldPosition() const {
  return parent ? parent->WorldPosition() : Vec3{};
}

// UI objects keep design pixels locally; the world is measured in units of 100 pixels.
Vec3 Object::WorldPosition() const {
  Vec3 local = localPosition;
  float toWorld = 1.0f;
  if (ui) {
    Vec2 a = AnchorOffsetPixels();
    local = {local.x + a.x, local.y + a.y, local.z};
    toWorld = 1.0f / PIXELS_PER_UNIT;
  }
  Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
  return ParentWorldPosition() + Mul(parentScale, local) * toWorld;
}

void Object::SetWorldPosition(Vec3 world) {
  Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
  Vec3 rel = world - ParentWorldPosition();
  auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
  Vec3 local{safeDiv(rel.x, parentScale.x), safeDiv(rel.y, parentScale.y), safeDiv(rel.z, parentScale.z)};
  if (ui) {
    Vec2 a = AnchorOffsetPixels();
    local = {local.x * PIXELS_PER_UNIT - a.x, local.y * PIXELS_PER_UNIT - a.y, local.z * PIXELS_PER_UNIT};
  }
  localPosition = local;
}

engine::Rect Object::ScreenRect() const {
  Vec3 w = WorldPosition();
  Vec3 s = LossyScale();
  Vec2 size = LocalSize();
  float factor = ui ? 1.0f : PIXELS_PER_UNIT;
  return {w.x * PIXELS_PER_UNIT, w.y * PIXELS_PER_UNIT, std::fabs(size.x * s.x) * factor,
          std::fabs(size.y * s.y) * factor};
}

void Object::SetParent(Object* newParent, bool keepWorldPosition) {
  if (newParent == parent) return;
  for (Object* p = newParent; p; p = p->parent)
    if (p == this) return;  // would make a loop
  Vec3 world = WorldPosition();
  std::shared_ptr<Object> self = shared_from_this();
  if (parent) {
    auto& sibs = parent->children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), self), sibs.end());
  } else if (scene) {
    scene->Release(*this);
  }
  parent = newParent;
  if (newParent) {
    newParent->children.push_back(self);
    Scene* s = newParent->scene;
    Visit([s](Object& o) {
      if (o.scene != s && s) s->Index(o);
      o.scene = s;
    });
  } else if (scene) {
    scene->Adopt(self);
  }
  if (keepWorldPosition) SetWorldPosition(world);
}

Object* Object::FindChild(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& c : current->children)
      if (!c->destroyed && c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

Object* Object::FindDescendant(std::string_view childName) const {
  for (auto& c : children) {
    if (c->destroyed) continue;
    if (c->name == childName) return c.get();
    if (auto* d = c->FindDescendant(childName)) return d;
  }
  return nullptr;
}

Scene* Object::GetScene() const {
  return scene;
}

namespace {
long attached = 0;
}  // namespace

long Object::AttachCount() {
  return attached;
}

void Object::Attach(std::unique_ptr<Component> component) {
  ++attached;
  component->owner = this;
  components.push_back(std::move(component));
  lookups.clear();
}

Component* Object::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components)
    if (typeName == c->TypeName()) return c.get();
  return nullptr;
}

void Object::Notify(const std::string& message) {
  for (size_t i = 0; i < components.size(); ++i) components[i]->OnNotify(message);
}

}  // namespace engine
