#pragma once
#include "play/TargetPoint.h"

namespace zolvani {

// An ice cream of the tutorial's demonstration: a target point of the shared lane, which tells the
// tutorial when it reaches "JustPointNavi" and when it leaves an area uneaten (once).
class TargetPointTutorial : public TargetPoint {
 public:
  const char* TypeName() const override { return "TargetPointTutorial"; }
};

}  // namespace zolvani
