/*
 * Adds nothing to SurpriseFigure except the type name it reports.
 */
#pragma once
#include "screens/SurpriseFigure.h"

namespace zolvani {

class PenguinController : public SurpriseFigure {
 public:
  const char* TypeName() const override { return "PenguinController"; }
};

}  // namespace zolvani
