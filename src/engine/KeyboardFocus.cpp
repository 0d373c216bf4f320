#include "engine/KeyboardFocus.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

namespace {

// Half a pixel of slack: a stretched panel's edges land on the design area's within rounding.
constexpr float EDGE_SLACK = 0.5f;

bool TakesPointer(const Object& o) {
  const auto* img = o.GetComponent<Image>();
  return (img && img->raycastTarget) || o.GetComponent<Button>() || o.GetComponent<Slider>() ||
         o.GetComponent<ScrollSnap>();
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

bool KeyboardFocus::CoversScreen(const Object& o) {
  if (!TakesPointer(o)) return false;
  const Rect r = o.ScreenRect();
  return r.Left() <= -DESIGN_WIDTH / 2 + EDGE_SLACK && r.Right() >= DESIGN_WIDTH / 2 - EDGE_SLACK &&
         r.Bottom() <= -DESIGN_HEIGHT / 2 + EDGE_SLACK && r.Top() >= DESIGN_HEIGHT / 2 - EDGE_SLACK;
}

bool KeyboardFocus::TakesFocus(const Object& o) {
  // A widget the size of the screen (a tap-beside area) is no place to stand, and one scaled to
  // nothing cannot be seen.
  const Rect r = o.ScreenRect();
  if (r.w <= 0 || r.h <= 0 || CoversScreen(o)) return false;
  if (const auto* b = o.GetComponent<Button>()) return b->interactable;
  if (const auto* s = o.GetComponent<Slider>()) return s->interactable;
  return false;
}

KeyboardFocus::Reach KeyboardFocus::Now() const {
  Reach reach;
  engine.VisitDrawable([&](Object& o) {
    if (o.Destroyed() || !o.ActiveInHierarchy()) return;
    auto* button = o.GetComponent<Button>();
    if (!button && !o.GetComponent<Slider>() && !TakesPointer(o)) return;
    if (CoversScreen(o)) {
      // What was drawn before lies beneath it.
      reach.covers.push_back(&o);
      reach.stops.clear();
      reach.keyed.clear();
    }
    if (button && button->interactable) reach.keyed.push_back(button);
    if (TakesFocus(o)) reach.stops.push_back(&o);
  });
  return reach;
}

Object* KeyboardFocus::Focused() const {
  Object* o = focused.Get();
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

Button* KeyboardFocus::FocusedButton() const {
  Object* o = Focused();
  return o ? o->GetComponent<Button>() : nullptr;
}

Slider* KeyboardFocus::FocusedSlider() const {
  Object* o = Focused();
  return o ? o->GetComponent<Slider>() : nullptr;
}

void KeyboardFocus::Focus(Object* object) {
  if (Object* old = focused.Get(); old && old != object) {
    if (auto* b = old->GetComponent<Button>()) b->focused = false;
    if (auto* s = old->GetComponent<Slider>()) s->focused = false;
  }
  focused = object ? object->GetHandle() : Handle();
  if (!object) return;
  if (GroupOf(*object)) Choose(object);
  if (auto* b = object->GetComponent<Button>()) b->focused = true;
  if (auto* s = object->GetComponent<Slider>()) s->focused = true;
}

bool KeyboardFocus::Set(Object* object) {
  Track();
  if (object && !Contains(Now().stops, static_cast<const Object*>(object))) return false;
  Focus(object);
  return true;
}

void KeyboardFocus::Move(int direction) {
  Track();
  const std::vector<Object*> stops = TabStops(Now().stops);
  if (stops.empty()) {
    Focus(nullptr);
    return;
  }
  const auto count = static_cast<long>(stops.size());
  Object* now = Focused();
  Object* group = now ? GroupOf(*now) : nullptr;
  auto it = std::find_if(stops.begin(), stops.end(),
                         [&](Object* o) { return o == now || (group && GroupOf(*o) == group); });
  long index;
  if (it == stops.end())
    index = direction >= 0 ? 0 : count - 1;
  else
    index = ((it - stops.begin()) + direction % count + count) % count;
  Focus(stops[static_cast<size_t>(index)]);
}

void KeyboardFocus::Track() {
  const Reach reach = Now();
  auto reachable = [&](const Object* o) { return o && Contains(reach.stops, o); };
  auto known = [&](const Object* o) {
    return std::any_of(covers.begin(), covers.end(), [&](const Covered& c) { return c.cover.Get() == o; });
  };
  // Closed panels: the lowest one closed gives back what it took.
  Handle giveBack;
  for (const Covered& c : covers)
    if (!Contains(reach.covers, static_cast<const Object*>(c.cover.Get())) && !giveBack) giveBack = c.before;
  std::vector<Covered> next;
  bool taken = false;
  Object* now = Focused();
  for (Object* o : reach.covers) {
    if (known(o)) {
      next.push_back(
          *std::find_if(covers.begin(), covers.end(), [&](const Covered& c) { return c.cover.Get() == o; }));
      continue;
    }
    // Opened: the lowest new one takes a focus left beneath the top, so it comes back when all close.
    Covered c{o->GetHandle(), Handle()};
    if (!taken && now && !reachable(now)) {
      c.before = focused;
      taken = true;
    }
    next.push_back(c);
  }
  covers = std::move(next);
  if (now && !reachable(now)) {
    Focus(nullptr);
    now = nullptr;
  }
  if (!now && reachable(giveBack.Get())) Focus(giveBack.Get());
}

void KeyboardFocus::Clear() {
  Focus(nullptr);
  covers.clear();
  chosen.clear();
}

Object* KeyboardFocus::GroupOf(const Object& o) {
  for (Object* p = o.Parent(); p; p = p->Parent())
    if (p->FocusGroup()) return p;
  return nullptr;
}

std::vector<Object*> KeyboardFocus::TabStops(const std::vector<Object*>& stops) const {
  std::vector<Object*> out;
  std::vector<Object*> groups;
  for (Object* o : stops) {
    Object* group = GroupOf(*o);
    if (!group) {
      out.push_back(o);
      continue;
    }
    if (Contains(groups, static_cast<const Object*>(group))) continue;
    groups.push_back(group);
    Object* pick = o;
    for (const Choice& c : chosen)
      if (c.group.Get() == group && Contains(stops, static_cast<const Object*>(c.member.Get())))
        pick = c.member.Get();
    out.push_back(pick);
  }
  return out;
}

void KeyboardFocus::Choose(Object* member) {
  Object* group = member ? GroupOf(*member) : nullptr;
  if (!group) return;
  std::erase_if(chosen, [&](const Choice& c) { return !c.group || c.group.Get() == group; });
  chosen.push_back({group->GetHandle(), member->GetHandle()});
  Object* now = Focused();
  if (now && now != member && GroupOf(*now) == group &&
      Contains(Now().stops, static_cast<const Object*>(member)))
    Focus(member);
}

bool KeyboardFocus::Step(int direction) {
  Object* now = Focused();
  Object* group = now ? GroupOf(*now) : nullptr;
  if (!group) return false;
  std::vector<Object*> members;
  for (Object* o : Now().stops)
    if (GroupOf(*o) == group) members.push_back(o);
  auto it = std::find(members.begin(), members.end(), now);
  if (it == members.end()) return true;
  const long index = (it - members.begin()) + (direction < 0 ? -1 : 1);
  if (index < 0 || index >= static_cast<long>(members.size())) return true;
  Object* next = members[static_cast<size_t>(index)];
  Focus(next);
  if (auto* b = next->GetComponent<Button>()) b->Click();
  return true;
}

}  // namespace engine
