#include "engine/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

int ScrollSnap::PanelCount() const {
  int n = 0;
  for (auto& c : GetObject().Children())
    if (!c->Destroyed()) ++n;
  return n;
}

void ScrollSnap::GoToPanel(int index) {
  int count = PanelCount();
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  target = static_cast<float>(index);
  if (index != current) {
    current = index;
    Changed();
  }
}

void ScrollSnap::SetPanelImmediately(int index) {
  int count = PanelCount();
  if (count == 0) return;
  current = std::clamp(index, 0, count - 1);
  offset = target = static_cast<float>(current);
  Layout();
}

void ScrollSnap::Changed() {
  RunCalls(onPanelChanged, GetObject(), static_cast<float>(current));
  if (onPanelChangedListener) onPanelChangedListener(current);
}

static float Spacing(const ScrollSnap& s, float configured) {
  if (configured > 0) return configured;
  float w = s.GetObject().LocalSize().x;
  return w > 0 ? w : DESIGN_WIDTH;
}

void ScrollSnap::BeginDrag(float x) {
  dragging = true;
  dragStartX = x;
  dragStartOffset = offset;
}

void ScrollSnap::Drag(float x) {
  if (!dragging) return;
  float maxOffset = static_cast<float>(std::max(0, PanelCount() - 1));
  offset =
      std::clamp(dragStartOffset - (x - dragStartX) / Spacing(*this, panelSpacing), -0.3f, maxOffset + 0.3f);
  Layout();
}

void ScrollSnap::EndDrag(float x, float secondsHeld) {
  if (!dragging) return;
  dragging = false;
  float delta = x - dragStartX;
  int next = static_cast<int>(std::lround(offset));
  // A quick flick turns one page even when it did not travel half a panel.
  if (secondsHeld < 0.35f && std::fabs(delta) > 40.0f && next == current)
    next = current + (delta < 0 ? 1 : -1);
  GoToPanel(next);
  target = static_cast<float>(current);
}

void ScrollSnap::Step(float dt) {
  if (!dragging) {
    float k = 1.0f - std::exp(-14.0f * dt);
    offset += (target - offset) * k;
    if (std::fabs(target - offset) < 0.001f) offset = target;
  }
  Layout();
}

void ScrollSnap::Update() {
  Step(Engine::Exists() ? Engine::Get().UnscaledDeltaTime() : 0);
}

void ScrollSnap::Layout() {
  float spacing = Spacing(*this, panelSpacing);
  int i = 0;
  for (auto& c : GetObject().Children()) {
    if (c->Destroyed()) continue;
    Vec3 p = c->LocalPosition();
    c->SetLocalPosition({(static_cast<float>(i) - offset) * spacing, p.y, p.z});
    ++i;
  }
}

}  // namespace engine
