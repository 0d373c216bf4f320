#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Named triggers play a short clip of picture and transform keyframes on the object, then return to
// the idle look (the picture and scale the object had when the animator started).
class Animator : public Component {
 public:
  struct Keyframe {
    float time = 0;
    std::string picture;  // "" keeps the current picture
    bool hasScale = false;
    Vec3 scale{1, 1, 1};
    bool hasOffset = false;
    Vec3 offset{};  // local position offset from the idle position
  };
  struct Clip {
    float duration = 0.5f;
    bool loop = false;  // a looping clip plays until another trigger
    std::vector<Keyframe> frames;
  };
  const char* TypeName() const override { return "Animator"; }
  std::map<std::string, Clip> clips;
  std::string idleClip;  // optional clip that loops while nothing else plays
  void SetTrigger(const std::string& trigger);
  const std::string& Playing() const { return playing; }  // "" when idle
  int TriggerCount(const std::string& trigger) const;
  void Start() override;
  void Update() override;

 private:
  void Apply(const Clip& clip, float t);
  std::string playing;
  float time = 0;
  bool captured = false;
  std::string idlePicture;
  Vec3 idleScale{1, 1, 1};
  Vec3 idlePosition{};
  std::map<std::string, int> counts;
};

}  // namespace engine
