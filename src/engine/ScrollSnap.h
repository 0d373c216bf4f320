#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/HandlerCall.h"

namespace engine {

// A paged list: its children are the panels, laid side by side; a drag moves them, a release snaps
// to the nearest panel, a quick swipe goes one panel on.
class ScrollSnap : public Component {
 public:
  const char* TypeName() const override { return "ScrollSnap"; }
  int PanelCount() const;
  int CurrentPanel() const { return current; }
  void GoToPanel(int index);  // animates to the panel and notifies when it changed
  void NextPanel() { GoToPanel(current + 1); }
  void PreviousPanel() { GoToPanel(current - 1); }
  void SetPanelImmediately(int index);
  std::vector<HandlerCall> onPanelChanged;
  std::function<void(int)> onPanelChangedListener;
  float panelSpacing = 0;  // design pixels between panel centres; 0: the list's own width

  // Driven by the input router and the engine's frame.
  void BeginDrag(float x);
  void Drag(float x);
  void EndDrag(float x, float secondsHeld);
  void Step(float dt);
  float Offset() const { return offset; }  // current scroll, in panels (fractional while moving)
  void Update() override;

 private:
  void Layout();
  void Changed();
  int current = 0;
  float offset = 0, target = 0;
  bool dragging = false;
  float dragStartX = 0, dragStartOffset = 0;
};

}  // namespace engine
