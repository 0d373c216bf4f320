#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zolvani {

// A piece of music as a scene object: its number, display texts, difficulty and chart of timing
// windows. The chart is read in Awake, so it is complete when Instantiate returns.
class Music : public engine::Component {
 public:
  // One timing window in seconds of play-clock time; both bounds count as on the beat.
  struct SafeZone {
    float just = 0;
    float from = 0;
    float to = 0;
    explicit SafeZone(float justTime);
    SafeZone(float fromTime, float toTime);
  };

  static constexpr float safeSec = 0.2f;
  static constexpr const char* CHART_PREFIX = "JustPoint/Music_";

  const char* TypeName() const override { return "Music"; }
  void Awake() override;

  // Index of the first window holding collapseTime (bounds inclusive), or -1.
  int IsSafeZone(float collapseTime) const;

  // Chart text to windows: split at commas, stop at the first piece that is not a number. Uses
  // the C number format whatever the process locale is.
  static std::vector<SafeZone> ParseChart(const std::string& text);
  // Replaces zones with the chart of musicNo, or none when the resource is missing.
  void LoadChart();

  std::string musicNo;
  std::string musicName;
  std::string musicDetail;
  std::string picture;  // the piece's picture in music select, from the template
  int difficulty = 0;
  std::vector<SafeZone> zones;
};

}  // namespace zolvani
