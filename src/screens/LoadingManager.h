#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Properties.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"

namespace engine {
struct AsyncLoad;
}

namespace zolvani {

// The loading screen ("Loading"): loads music select in the background while its label cycles
// through "Now Loading", "Now Loading.", "Now Loading..", "Now Loading...", and switches to it a
// moment after the load is ready.
class LoadingManager : public engine::Component {
 public:
  static constexpr const char* SCENE_NAME = "Loading";
  static constexpr const char* NEXT_SCENE = "MusicSelect";
  static constexpr const char* FALLBACK_SCENE = "Title";
  static constexpr float READY_PROGRESS = 0.9f;

  const char* TypeName() const override { return "LoadingManager"; }
  void Start() override;
  void Update() override;

  // The label for `time` into a cycle of `cycle` seconds; "" when the time is past the last text
  // (the cycle then starts over and the label keeps what it shows).
  static std::string TextAt(float time, float cycle);

 private:
  engine::Need<engine::Text> loadingText{this, "LoadingText"};
  std::shared_ptr<engine::AsyncLoad> async;
  engine::Property<float> waitSec{this, "waitSec", 0.1f, engine::Above(0)};
  engine::Property<float> cycle{this, "cycle", 1.5f, engine::Above(0)};
  float time = 0;
  bool isDone = false;

 private:
  bool fellBack = false;
};

}  // namespace zolvani
