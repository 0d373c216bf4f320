#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "app/FrameClock.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace zolvani::testing {
namespace {

constexpr int BUFFER = 512;

// A sound device in simulated time: it asks the mixer for a buffer whenever it has played one, at
// its own rate, and plays the buffer before the one it was last given. Its clock may run off the
// wall clock.
class SimulatedDevice {
 public:
  SimulatedDevice(engine::Mixer& mixer, double drift)
      : mixer(mixer), framesPerSecond(engine::Mixer::RATE * (1 + drift)), out(2 * BUFFER) {
    mixer.SetDeviceBufferFrames(BUFFER);
  }
  // Runs the device up to wall time `t`; `music` is read after every buffer. Every call comes
  // `late` seconds after its time, every third one twice that.
  void RunTo(double t, engine::AudioSource* music, double late = 0) {
    while (nextAt <= t) {
      mixer.Render(out.data(), BUFFER, nextAt + (++calls % 3 == 0 ? 2 * late : late));
      lastAt = nextAt;
      nextAt += BUFFER / framesPerSecond;
      reported = music && music->IsPlaying() ? music->Time() : -1;
    }
  }
  // The music's position as heard at wall time `t` (seconds from its start), or negative before it.
  double Heard(double t) const {
    if (reported <= 0) return -1;
    return reported - 2.0 * BUFFER / engine::Mixer::RATE +
           (t - lastAt) * framesPerSecond / engine::Mixer::RATE;
  }

 private:
  engine::Mixer& mixer;
  double framesPerSecond;
  std::vector<float> out;
  // Wall time starts at 1 s: 0 stands for "now" in the mixer.
  double nextAt = 1, lastAt = 1, reported = -1;
  long calls = 0;
};

struct Outcome {
  double largestGap = 0, medianGap = 0;
  int hits = 0, beats = 0;
  std::string result;
};

// Plays a whole stage in simulated real time at 60 frames a second, the way the window's loop does,
// against the simulated device; a player presses the right answer in the first frame in which a beat
// has been heard. One frame at `stallAt` seconds takes `stall` seconds.
Outcome PlayAgainstDevice(double drift, double stallAt, double stall, double lead = 0, double late = 0) {
  const std::vector<float> beats = {2.0f, 2.6f, 3.2f,  3.8f,  4.4f,  5.0f,  5.6f,  6.2f,  6.8f, 7.4f,
                                    8.0f, 9.8f, 10.4f, 11.0f, 11.6f, 12.2f, 12.8f, 13.4f, 14.0f};
  std::string chart;
  for (float b : beats) chart += (chart.empty() ? "" : ",") + std::to_string(b);
  Stage s(chart);
  s.Write("Music/Music_0.json",
          R"({ "name": "Music_0", "audio": { "clip": "audio/Music_0.ogg", "loop": true, "stream": true },
               "components": [ { "type": "Music", "musicNo": "0", "musicName": "Test piece" } ] })");
  Outcome run;
  run.beats = static_cast<int>(beats.size());
  if (!s.Load()) {
    ADD_FAILURE() << s.H().Engine().LastError();
    return run;
  }
  auto& eng = s.H().Engine();
  s.Step();  // the scene starts: the piece is made
  SimulatedDevice device(eng.GetMixer(), drift);
  auto* piece = eng.FindComponent<Music>();
  auto* source = piece ? piece->GetObject().GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    ADD_FAILURE() << "no music on the stage";
    return run;
  }
  const float justX = s.H().WorldPosition("JustPoint").x;
  double wall = 1, lastFrame = 1;
  bool stalled = false;
  size_t next = 0;
  std::vector<double> gaps;
  for (int frame = 0; frame < 60 * 30 && s.State() != Stage::Status::RESULT; ++frame) {
    double step = 1.0 / 60;
    if (!stalled && s.Playing() && device.Heard(wall) >= stallAt) {
      step = stall;
      stalled = true;
    }
    wall += step;
    device.RunTo(wall, source, late);
    // The player sees the frame `lead` after it is made, and hears the music as it is then.
    const double heard = device.Heard(wall + lead);
    eng.SetPresentAt(wall + lead);
    // The player hears the beat and presses; the press reaches the game with the next frame.
    if (next < beats.size() && heard >= beats[next] && s.Playing()) {
      engine::Object* button = s.H().Find(s.OptionName(true));
      engine::Rect r = button->ScreenRect();
      eng.PushInput({engine::InputEvent::Type::POINTER_DOWN, {r.cx, r.cy}});
      eng.PushInput({engine::InputEvent::Type::POINTER_UP, {r.cx, r.cy}});
      ++next;
    }
    s.Step(1, FrameClock::Step(wall - lastFrame, eng.AppPaused()));
    lastFrame = wall;
    // Where the lane is, read off an ice cream still on its way.
    for (const auto& child : s.H().Find("TargetPointRow")->Children()) {
      auto* point = child->Destroyed() ? nullptr : child->GetComponent<TargetPoint>();
      if (!point || point->Collapsed() || heard < 0) continue;
      const double lane =
          beats[static_cast<size_t>(point->Index())] - (child->WorldPosition().x - justX) / 2.0;
      run.largestGap = std::max(run.largestGap, std::fabs(lane - heard));
      gaps.push_back(std::fabs(lane - heard));
      break;
    }
  }
  if (!gaps.empty()) {
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<ptrdiff_t>(gaps.size() / 2), gaps.end());
    run.medianGap = gaps[gaps.size() / 2];
  }
  run.hits = s.H().Prefs().GetInt(PrefsKeys::Total(1));
  return run;
}

TEST(StageClock, LaneStaysWithTheHeardMusicAndOnBeatPressesAllHit) {
  if (!std::filesystem::exists(std::string(ZOLVANI_GENERATED_ASSETS) + "/audio/Music_0.ogg"))
    GTEST_SKIP() << "the rendered music is not in this build";
  struct Case {
    const char* what;
    double drift, stallAt, stall, lead, late;
  };
  for (Case c :
       {Case{"device 0.1 % fast", 0.001, -1, 0, 0, 0}, Case{"device 0.1 % slow", -0.001, -1, 0, 0, 0},
        Case{"device 4 % fast, shown 12 ms after it is made", 0.04, -1, 0, 0.012, 0},
        Case{"device 5 % slow, its calls up to 3 ms late", -0.05, -1, 0, 0.008, 0.0015},
        Case{"a 0.5 s stall mid-stage", 0, 8.9, 0.5, 0.005, 0}}) {
    SCOPED_TRACE(c.what);
    Outcome run = PlayAgainstDevice(c.drift, c.stallAt < 0 ? 1e9 : c.stallAt, c.stall, c.lead, c.late);
    // Within 2 ms once the clock has caught up; the first frames after a stall may be further.
    EXPECT_LT(run.largestGap, 0.005) << "largest gap " << run.largestGap * 1000 << " ms";
    EXPECT_LT(run.medianGap, 0.002) << "median gap " << run.medianGap * 1000 << " ms";
    EXPECT_EQ(run.hits, run.beats);
  }
}

}  // namespace
}  // namespace zolvani::testing

namespace zolvani::testing {
namespace {

// The window's loop, frame by frame of wall time: what the frame clock hands the engine.
void WallFrames(Stage& s, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
    s.Step(1, FrameClock::Step(1.0 / 60, s.H().Engine().AppPaused()));
}

TEST(StageFocus, CountdownWaitsWhileTheWindowIsAwayAndNothingIsMissed) {
  Stage s("2.0,2.5");
  ASSERT_TRUE(s.Load());
  WallFrames(s, 2.2);
  ASSERT_EQ(s.H().Label("CollapseInit"), "2");
  s.H().Engine().PushInput({engine::InputEvent::Type::APP_PAUSE});
  WallFrames(s, 30);
  EXPECT_EQ(s.H().Label("CollapseInit"), "2");
  EXPECT_EQ(s.State(), Stage::Status::INIT);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));
  EXPECT_EQ(s.LiveTargets(), 2);
  s.H().Engine().PushInput({engine::InputEvent::Type::APP_RESUME});
  // The countdown goes on where it was: play starts 5 s into it.
  int frames = 0;
  for (; frames < 600 && !s.Playing(); ++frames) WallFrames(s, 1.0 / 60);
  EXPECT_NEAR(frames / 60.0, 5.0 - 2.2, 3.0 / 60);
  for (float t : {2.0f, 2.5f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::Total(1)), 2);
}

TEST(StageFocus, AwayInPlayPausesAndTheLaneWaits) {
  Stage s("8.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(1.0f);
  const float x = s.Target(0)->WorldPosition().x;
  s.H().Engine().PushInput({engine::InputEvent::Type::APP_PAUSE});
  WallFrames(s, 10);
  s.H().Engine().PushInput({engine::InputEvent::Type::APP_RESUME});
  WallFrames(s, 0.5);
  EXPECT_EQ(s.State(), Stage::Status::STOP);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  EXPECT_FLOAT_EQ(s.Target(0)->WorldPosition().x, x);
}

}  // namespace
}  // namespace zolvani::testing
