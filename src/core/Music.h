#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Properties.h"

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

  // Chart text to windows: split at commas (a line break after a time counts as one), stop at the first
  // piece that is not a number. Uses
  // the C number format whatever the process locale is. At most `limit` windows are read; `stop`, when
  // given, is set to the piece that ended the list early (empty when the text ended, or ended with a
  // comma and white space, or the limit was reached).
  static std::vector<SafeZone> ParseChart(const std::string& text, size_t limit = SIZE_MAX,
                                          std::string* stop = nullptr);
  // What the stage can play of a parsed chart: windows whose time lies outside 0 ... length are
  // dropped, the rest sorted by time with repeated times merged. Each change is one line to `log`.
  static std::vector<SafeZone> PlayableChart(std::vector<SafeZone> zones, double length,
                                             const std::string& name,
                                             const std::function<void(const std::string&)>& log);
  // Replaces zones with the playable chart of musicNo, or none when the resource is missing. A chart
  // that is there but gives no window, and every repair, is logged.
  void LoadChart();

  // Longer than any piece the game ships; more windows than this cost load time for nothing.
  static constexpr size_t MAX_WINDOWS = 1000;
  // The bound on chart times when the piece has no recording to measure.
  static constexpr double MAX_LENGTH = 3600;

  engine::Property<std::string> musicNo{this, "musicNo", ""};
  engine::Property<std::string> musicName{this, "musicName", ""};
  engine::Property<std::string> musicDetail{this, "musicDetail", ""};
  engine::Property<std::string> picture{this, "picture", ""};  // the piece's picture in music select
  engine::Property<int> difficulty{this, "difficulty", 0};
  std::vector<SafeZone> zones;
  bool chartFound = false;  // whether LoadChart found a chart file at all
};

}  // namespace zolvani
