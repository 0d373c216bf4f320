#pragma once
#include "screens/SurpriseFigure.h"

namespace zolvani {

class IceKunController : public SurpriseFigure {
 public:
  const char* TypeName() const override { return "IceKunController"; }
};

}  // namespace zolvani
