#pragma once
#include "engine/Component.h"

namespace zolvani {

// The star figure: it takes taps like the others but has no reaction of its own.
class StarKunController : public engine::Component {
 public:
  const char* TypeName() const override { return "StarKunController"; }
  void Onclick() {}
};

}  // namespace zolvani
