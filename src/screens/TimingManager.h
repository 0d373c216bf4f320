#pragma once
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "managers/AbstractManager.h"
#include "play/MusicClock.h"

namespace zolvani {

// The taps of one calibration run, each against the click nearest to it: how late (or early) the
// player presses when they press in time with what they hear.
class TapTiming {
 public:
  TapTiming(double firstBeat, double beatSeconds) : firstBeat(firstBeat), beatSeconds(beatSeconds) {}
  // A tap at `seconds` of click time; a second tap on the same click, or one before the first click's
  // half beat, is not counted. Returns whether it counted.
  bool Add(double seconds);
  int Count() const { return static_cast<int>(offsets.size()); }
  // Mean and standard deviation of the counted taps' offsets, in milliseconds.
  double MeanMs() const;
  double SpreadMs() const;

 private:
  double firstBeat, beatSeconds;
  std::vector<double> offsets;  // seconds after their click
  std::vector<long> beats;      // which click each tap went with
};

// The timing screen, from the settings: a steady click and a mark that pulses with it; the player taps
// in time for TAPS clicks and is shown how far after the click they tap, and how steadily. A steady
// result can be kept as the stage's timing offset; an unsteady one is said so and nothing is kept.
class TimingManager : public AbstractManager {
 public:
  static constexpr const char* SCENE_NAME = "Timing";
  static constexpr int TAPS = 16;
  static constexpr double BEAT_SECONDS = 0.6;  // the click track's tempo, 100 a minute
  static constexpr double FIRST_BEAT = 0.0;    // its first click sounds at its very start
  // Taps spread wider than this (standard deviation) say more about the tapping than the delay.
  static constexpr double TRUSTED_SPREAD_MS = 60.0;

  const char* TypeName() const override { return "TimingManager"; }
  void Start() override;
  void Update() override;

  void OnTap();
  void OnKeep();
  void OnAgain();
  void OnBack();

  // What the screen offers once the taps are in: the offset rounded to a millisecond (within the
  // stored range), and whether it can be kept.
  struct Result {
    bool done = false;
    bool trusted = false;
    int offsetMs = 0;
    double spreadMs = 0;
  };
  const Result& Outcome() const { return result; }
  // The click clock (seconds since the first click), as taps are measured against it.
  double ClickTime() const { return clock.Now(); }

 private:
  void Begin();
  void Finish();
  void ShowCount();
  void ShowAgain(bool besideKeep);
  void Say(const std::string& entry);
  double HeardClickTime() const;

  engine::Need<engine::AudioSource> clickTrack{this, "ClickTrack"};
  engine::Need<engine::Object> beatMark{this, "BeatMark"};
  engine::Need<engine::Text> tapCount{this, "TapCount"};
  engine::Need<engine::Text> resultText{this, "ResultText"};
  engine::Need<engine::Text> currentText{this, "CurrentOffsetText"};
  engine::Need<engine::Text> hiyokoText{this, "HiyokoText"};
  engine::Need<engine::Object> keepButton{this, "KeepButton"};
  engine::Need<engine::Object> againButton{this, "AgainButton"};
  engine::Need<engine::Object> tapButton{this, "TapButton"};
  engine::Maybe<SoundManager> soundManager{this, "SoundManager"};

  MusicClock clock;
  TapTiming taps{FIRST_BEAT, BEAT_SECONDS};
  Result result;
  bool running = false;
};

}  // namespace zolvani
