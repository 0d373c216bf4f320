#pragma once
#include <memory>

#include "engine/Component.h"

namespace zolvani {

class Lane;

// An ice cream on a lane. It tells its lane when it meets or leaves a trigger area; leaving one
// before it has been eaten is a miss, counted once however often it leaves an area afterwards.
class TargetPoint : public engine::Component {
 public:
  const char* TypeName() const override { return "TargetPoint"; }
  void OnTriggerEnter2D(engine::Object& other) override;
  void OnTriggerExit2D(engine::Object& other) override;

  bool Collapsed() const { return collapsed; }
  int Index() const { return index; }

 private:
  friend class Lane;
  struct LaneLink;
  bool collapsed = false;
  int index = -1;
  // The lane it belongs to, which may be gone before the point is (the scene going down).
  std::weak_ptr<LaneLink> lane;
};

}  // namespace zolvani
