#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "play/TargetPoint.h"

namespace zolvani {

// The beat lane of a play mode: one target point per beat of a chart, sliding right to left at one
// speed so that the point of the beat at t seconds passes the just point t seconds of lane time
// after the start, and ends its run 2t seconds in, as far left of the just point as it began right
// of it. The lane moves only when its owner advances it, so the owner decides which clock it
// follows (the music's playback position in the stage, frame time in the tutorial). An unresolved
// point that leaves a trigger area is a miss, reported once.
class Lane {
 public:
  struct Options {
    std::string targetTemplate = "Prefabs/TargetPoint";  // must carry a TargetPoint
    float speed = 2.0f;                                  // world units per second of lane time
    float targetScale = 1.5f;                            // local scale of every point
    bool removeAtEnd = true;                             // false: a point halts at the end of its run
    // A missed point passes in front of the just point and fades, so that the player sees it go by.
    bool showMisses = true;
    float missFadeSeconds = 0.4f;
    // An unresolved point that leaves an area stays live this much longer before it is missed.
    float missGraceSeconds = 0.0f;
  };

  Lane();
  ~Lane();
  Lane(const Lane&) = delete;
  Lane& operator=(const Lane&) = delete;

  // Makes one point per beat time (seconds), in order, at the lane's height, `speed` × t right of
  // `justPoint`, as children of `row`. A point whose template fails stays an empty slot, so that
  // indices keep matching beats. Replaces what an earlier call made.
  void Make(const std::vector<float>& beats, engine::Object& row, engine::Object& just,
            const Options& options);

  // Lane time: the points move only while playing and only by Advance.
  void Play() { playing = true; }
  void Pause() { playing = false; }
  bool IsPlaying() const { return playing; }
  void Advance(float seconds);
  float Time() const { return time; }

  int Count() const { return static_cast<int>(points.size()); }
  // The point of beat `index`, or nullptr once it is gone (eaten or at the end of its run).
  engine::Object* Target(int index) const;
  // Still to be resolved: there, and neither eaten nor missed.
  bool IsLive(int index) const;
  // Marks the point as eaten and counts it (no miss follows); false if it was not live.
  bool Resolve(int index);
  // Takes the point off the lane (after Resolve, for a hit).
  void Remove(int index);
  // Points eaten or missed so far.
  int ResolvedCount() const;

  // Called once per missed point, when it leaves an area, after it has been counted.
  void OnMiss(std::function<void(int index)> hook);
  // Called when a point meets a trigger area named `areaName`; if the hook answers true, the lane
  // stops there (as Pause) in the same frame.
  void OnReach(std::string areaName, std::function<bool(int index)> hook);

 private:
  friend class TargetPoint;
  struct Point {
    engine::Handle object;
    float startX = 0, endX = 0, runSeconds = 0;
    bool ended = false;
    float missedAt = -1;    // lane time of the miss
    float graceUntil = -1;  // lane time at which a point that has left its area is missed
    bool inFront = false;
  };
  void Place(Point& point) const;
  void Missed(int index);
  // A live point has left an area: missed now, or once its grace has run out.
  void Left(int index);
  void Reached(int index, engine::Object& area);

  std::vector<Point> points;
  std::shared_ptr<TargetPoint::LaneLink> link;
  Options options;
  engine::Handle justPoint;
  float time = 0;
  bool playing = false;
  int resolved = 0;
  std::function<void(int)> onMiss;
  std::string reachArea;
  std::function<bool(int)> onReach;
};

// What a point holds of its lane: the lane's address, cleared when the lane goes.
struct TargetPoint::LaneLink {
  Lane* lane = nullptr;
};

}  // namespace zolvani
