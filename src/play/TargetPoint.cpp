/*
 * Passes trigger contacts to the lane by index, doing nothing once the lane is gone; exits count
 * only until collapse.
 */
#include "play/TargetPoint.h"

#include "play/Lane.h"

namespace zolvani {

void TargetPoint::OnTriggerEnter2D(engine::Object& other) {
  auto link = lane.lock();
  if (link && link->lane) link->lane->Reached(index, other);
}

void TargetPoint::OnTriggerExit2D(engine::Object&) {
  if (collapsed) return;
  auto link = lane.lock();
  if (!link || !link->lane) return;
  link->lane->Left(index);
}

}  // namespace zolvani
