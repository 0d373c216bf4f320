#include "app/LaneMark.h"

#include <cmath>
#include <cstdlib>

#include "core/Music.h"
#include "engine/Engine.h"
#include "platform/Viewport.h"
#include "play/TargetPoint.h"
#include "rhythm/GameManager.h"

namespace zolvani {

namespace {
constexpr float LANE_SPEED = 2.0f;  // world units per second of lane time (the stage's)
}

LaneMark FindLaneMark(engine::Engine& e, int width, int height) {
  LaneMark mark;
  auto* gm = e.FindComponent<GameManager>();
  auto* piece = e.FindComponent<Music>();
  engine::Object* just = e.Find("JustPoint");
  engine::Object* lane = e.Find("TargetPointRow");
  if (!gm || !piece || !just || !lane || gm->GetGameStatus() != GameManager::GAME_STATUS::PLAY) return mark;
  mark.playing = true;
  const platform::Viewport view = platform::Viewport::ForScene(width, height);
  const float justX = just->WorldPosition().x;
  const engine::Object* chosen = nullptr;
  platform::Viewport::Box box{}, next{};
  for (const auto& child : lane->Children()) {
    auto* point = child->Destroyed() ? nullptr : child->GetComponent<TargetPoint>();
    if (!point || point->Collapsed() || child->WorldPosition().x < justX + 0.6f) continue;
    const platform::Viewport::Box b = view.BoxOf(child->ScreenRect());
    if (b.x > static_cast<float>(width)) continue;
    if (!chosen || child->WorldPosition().x < chosen->WorldPosition().x) {
      if (chosen) next = box;
      chosen = child.get();
      box = b;
    } else if (b.x < next.x || next.w == 0) {
      next = b;
    }
  }
  if (!chosen) return mark;
  const bool crowded = next.w > 0 && next.x < box.x + box.w + 40 * view.Scale();
  const auto index = static_cast<size_t>(chosen->GetComponent<TargetPoint>()->Index());
  if (index >= piece->zones.size() || crowded) return mark;
  const float right = box.x + box.w;
  if (right + 40 * view.Scale() >= static_cast<float>(width)) return mark;
  mark.found = true;
  mark.right = right;
  mark.left = box.x;
  mark.row = static_cast<int>(std::lround(box.y + box.h * 0.3f));
  mark.from = static_cast<int>(right + 30 * view.Scale());
  mark.laneTime = piece->zones[index].just - (chosen->WorldPosition().x - justX) / LANE_SPEED;
  const platform::Viewport::Box at = view.BoxOf(just->ScreenRect());
  mark.pixelsPerSecond =
      (box.x + box.w / 2 - at.x - at.w / 2) / (chosen->WorldPosition().x - justX) * LANE_SPEED;
  return mark;
}

int DrawnRightEdge(const LaneMark& mark, const unsigned* row, int width) {
  if (!mark.found || mark.from < 0 || mark.from >= width) return -1;
  auto differs = [](unsigned a, unsigned b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
      d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
    return d > 60;
  };
  const unsigned lane = row[mark.from];
  for (int x = mark.from; x > static_cast<int>(mark.left); --x)
    if (differs(row[x], lane)) return x + 1;
  return -1;
}

}  // namespace zolvani
