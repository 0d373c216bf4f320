#pragma once

namespace zolvani {

// The play clock of a mode that plays to music. It runs on frame time and follows what is heard:
// each frame it moves on by the frame's time and then closes a share of the gap to the music's
// heard position, so the steps of the sound device's reports do not show; a large gap (a stall, a
// slow machine) it closes at once. It never runs backwards: when it is ahead of the music it waits
// for it. The first heard position it meets it takes as it is (forwards only). Without a heard
// position (no sound device) it is the frame clock.
class MusicClock {
 public:
  static constexpr float GENTLE = 0.1f;      // share of a small gap closed per frame
  static constexpr float LARGE_GAP = 0.03f;  // seconds

  void Start() {
    now = 0;
    following = false;
  }
  // One frame of `frameSeconds`; `heard` is the music's heard position in seconds from its start,
  // or negative when there is none. Returns the new clock.
  float Step(float frameSeconds, double heard);
  float Now() const { return now; }

 private:
  float now = 0;
  bool following = false;  // has had a heard position since Start
};

}  // namespace zolvani
