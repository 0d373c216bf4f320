/*
 * Runs a row of points from a single lane time. Make lays them out, Advance adds to the time and
 * has Place derive each position from it, and Left and Reached handle what happens at trigger
 * areas. A point is settled through Resolve or Missed; its collapsed flag keeps it from being
 * counted again, and both raise the same resolved count.
 */
#include "play/Lane.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace zolvani {

Lane::Lane() : link(std::make_shared<TargetPoint::LaneLink>()) {
  link->lane = this;
}

Lane::~Lane() {
  // The points' components share this link and may outlive the lane, so clearing it here leaves
  // them no stale address.
  link->lane = nullptr;
}

void Lane::Make(const std::vector<float>& beats, engine::Object& row, engine::Object& just,
                const Options& laneOptions) {
  auto& eng = engine::Engine::Get();
  for (auto& p : points)
    if (engine::Object* o = p.object.Get()) eng.Destroy(*o);
  points.clear();
  options = laneOptions;
  time = 0;
  resolved = 0;
  justPoint = just.GetHandle();
  const float justX = just.WorldPosition().x;
  const float rowY = row.WorldPosition().y;
  for (float beat : beats) {
    Point& point = points.emplace_back();
    // At speed 2, beat 3 starts 6 units right of the just point and ends 6 left of it after 6
    // seconds, crossing it at 3.
    const float lead = options.speed * beat;
    point.startX = justX + lead;
    point.endX = justX - lead;
    point.runSeconds = 2 * beat;
    engine::Object* target = eng.Instantiate(options.targetTemplate, {point.startX, rowY, 0});
    if (!target) continue;
    target->SetParent(&row, true);
    target->SetLocalScale({options.targetScale, options.targetScale, 1});
    point.object = target->GetHandle();
    if (auto* component = target->GetComponent<TargetPoint>()) {
      component->index = static_cast<int>(points.size()) - 1;
      component->lane = link;
    }
  }
}

void Lane::Place(Point& point) const {
  engine::Object* o = point.object.Get();
  if (!o || point.ended) return;
  // Capping the time stops the point exactly at endX. A beat at 0 has no run, so it counts as
  // finished instead of dividing by zero.
  const float t = std::min(time, point.runSeconds);
  const float progress = point.runSeconds > 0 ? t / point.runSeconds : 1.0f;
  engine::Vec3 at = o->WorldPosition();
  at.x = point.startX + (point.endX - point.startX) * progress;
  o->SetWorldPosition(at);
  if (point.missedAt >= 0 && options.showMisses) {
    if (!point.inFront) {
      // Drawn after the just point from now on: the ice cream goes by in front of the mascot.
      point.inFront = true;
      if (engine::Object* front = justPoint.Get()) {
        // Both scales are read before the move, then divided to keep the size on screen: 1.5 under
        // a parent of 3 becomes 0.5.
        const engine::Vec3 lossy = o->LossyScale(), parent = front->LossyScale();
        o->SetParent(front, true);
        o->SetLocalScale(
            {parent.x != 0 ? lossy.x / parent.x : lossy.x, parent.y != 0 ? lossy.y / parent.y : lossy.y, 1});
      }
    }
    if (auto* image = o->GetComponent<engine::Image>()) {
      // With a 0.4 second fade, 0.1 seconds after the miss leaves 0.75, an alpha of 191.
      const float since = time - point.missedAt;
      const float left =
          options.missFadeSeconds > 0 ? std::clamp(1 - since / options.missFadeSeconds, 0.0f, 1.0f) : 0.0f;
      image->color.a = static_cast<unsigned char>(std::lround(left * 255.0f));
    }
  }
}

void Lane::Advance(float seconds) {
  if (!playing || seconds <= 0) return;
  time += seconds;
  auto& eng = engine::Engine::Get();
  for (size_t i = 0; i < points.size(); ++i) {
    Point& point = points[i];
    // Clearing the deadline makes this fire once, and a point eaten during its grace is no longer
    // live, so it is not missed.
    if (point.graceUntil >= 0 && time >= point.graceUntil) {
      point.graceUntil = -1;
      if (IsLive(static_cast<int>(i))) {
        Target(static_cast<int>(i))->GetComponent<TargetPoint>()->collapsed = true;
        Missed(static_cast<int>(i));
      }
    }
    Place(point);
    engine::Object* o = point.object.Get();
    if (!o || point.ended || time < point.runSeconds) continue;
    point.ended = true;
    if (!options.removeAtEnd) continue;
    // Never met an area (it began and ended inside one): still a miss, so the lane's count completes.
    if (auto* component = o->GetComponent<TargetPoint>(); component && !component->collapsed) {
      component->collapsed = true;
      Missed(component->index);
    }
    eng.Destroy(*o);
  }
}

engine::Object* Lane::Target(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // A destroyed object may still be reachable through its handle; it counts as gone.
  engine::Object* o = points[index].object.Get();
  return o && !o->Destroyed() ? o : nullptr;
}

bool Lane::IsLive(int index) const {
  engine::Object* o = Target(index);
  auto* point = o ? o->GetComponent<TargetPoint>() : nullptr;
  return point && !point->collapsed;
}

bool Lane::Resolve(int index) {
  if (!IsLive(index)) return false;
  Target(index)->GetComponent<TargetPoint>()->collapsed = true;
  ++resolved;
  return true;
}

void Lane::Remove(int index) {
  // Only the object goes; the slot stays, so later indices still match their beats.
  if (engine::Object* o = Target(index)) engine::Engine::Get().Destroy(*o);
}

int Lane::ResolvedCount() const {
  return resolved;
}

void Lane::OnMiss(std::function<void(int)> hook) {
  onMiss = std::move(hook);
}

void Lane::OnReach(std::string areaName, std::function<bool(int)> hook) {
  reachArea = std::move(areaName);
  onReach = std::move(hook);
}

void Lane::Left(int index) {
  if (index < 0 || index >= Count()) return;
  Point& point = points[static_cast<size_t>(index)];
  if (options.missGraceSeconds > 0) {
    // Only the first exit sets the deadline, so leaving a second area does not extend it.
    if (point.graceUntil < 0) point.graceUntil = time + options.missGraceSeconds;
    return;
  }
  if (engine::Object* o = Target(index)) o->GetComponent<TargetPoint>()->collapsed = true;
  Missed(index);
}

void Lane::Missed(int index) {
  // Counts without checking, so callers mark the point collapsed first.
  ++resolved;
  if (index >= 0 && index < Count()) points[index].missedAt = time;
  if (onMiss) onMiss(index);
}

void Lane::Reached(int index, engine::Object& area) {
  if (!onReach || area.Name() != reachArea) return;
  if (onReach(index)) Pause();
}

}  // namespace zolvani
