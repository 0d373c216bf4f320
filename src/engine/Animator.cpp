#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Object.h"

namespace engine {

void Animator::Start() {
  if (captured) return;
  captured = true;
  if (auto* img = GetObject().GetComponent<Image>()) idlePicture = img->picture;
  idleScale = GetObject().LocalScale();
  idlePosition = GetObject().LocalPosition();
}

void Animator::SetTrigger(const std::string& trigger) {
  Start();
  ++counts[trigger];
  if (!clips.count(trigger)) return;
  playing = trigger;
  time = 0;
  Apply(clips[trigger], 0);
}

int Animator::TriggerCount(const std::string& trigger) const {
  auto it = counts.find(trigger);
  return it == counts.end() ? 0 : it->second;
}

void Animator::Update() {
  if (playing.empty() && !idleClip.empty() && clips.count(idleClip)) {
    playing = idleClip;
    time = 0;
  }
  if (playing.empty()) return;
  const Clip& clip = clips[playing];
  time += Engine::Exists() ? Engine::Get().DeltaTime() : 0;
  if (time >= clip.duration) {
    if (clip.loop && clip.duration > 0) {
      time = std::fmod(time, clip.duration);
    } else {
      // Back to the idle look.
      playing.clear();
      if (auto* img = GetObject().GetComponent<Image>()) img->picture = idlePicture;
      GetObject().SetLocalScale(idleScale);
      GetObject().SetLocalPosition(idlePosition);
      return;
    }
  }
  Apply(clip, time);
}

void Animator::Apply(const Clip& clip, float t) {
  if (clip.frames.empty()) return;
  size_t k = 0;
  while (k + 1 < clip.frames.size() && clip.frames[k + 1].time <= t) ++k;
  const Keyframe& a = clip.frames[k];
  const Keyframe* b = k + 1 < clip.frames.size() ? &clip.frames[k + 1] : nullptr;
  float u = 0;
  if (b && b->time > a.time) u = std::clamp((t - a.time) / (b->time - a.time), 0.0f, 1.0f);
  if (!a.picture.empty())
    if (auto* img = GetObject().GetComponent<Image>()) img->picture = a.picture;
  if (a.hasScale) {
    Vec3 s = a.scale;
    if (b && b->hasScale) s = Lerp(a.scale, b->scale, u);
    GetObject().SetLocalScale(Mul(idleScale, s));
  }
  if (a.hasOffset) {
    Vec3 o = a.offset;
    if (b && b->hasOffset) o = Lerp(a.offset, b->offset, u);
    GetObject().SetLocalPosition(idlePosition + o);
  }
}

}  // namespace engine
