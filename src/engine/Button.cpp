#include "engine/Button.h"

#include "engine/Object.h"

namespace engine {

void Button::Click() {
  if (!interactable) return;
  RunCalls(onClick, GetObject(), 0);
  if (onClickListener) onClickListener();
}

}  // namespace engine
