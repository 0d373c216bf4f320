/*
 * Update stores the moved position before it calls ScrollEnd, which reads it back from the object.
 */
#include "screens/ScrollObject.h"

#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Object.h"

namespace zolvani {

void ScrollObject::Update() {
  const SettingsData& settings = SettingsData::Entity();
  engine::Object& o = GetObject();
  // No rotation anywhere, so the object's own x axis is the world's.
  engine::Vec3 p = o.WorldPosition();
  p.x -= settings.background_speed * engine::Engine::Get().DeltaTime();
  o.SetWorldPosition(p);
  if (p.x <= settings.background_endPosition) ScrollEnd();
}

void ScrollObject::ScrollEnd() {
  const SettingsData& settings = SettingsData::Entity();
  engine::Object& o = GetObject();
  engine::Vec3 p = o.WorldPosition();
  // With end -10 and start 10, a piece at -10.3 lands on 9.7, keeping its distance to a neighbour.
  p.x = p.x - settings.background_endPosition + settings.background_startPosition;
  o.SetWorldPosition(p);
  o.Notify(SCROLL_END);
}

}  // namespace zolvani
