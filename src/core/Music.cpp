#include "core/Music.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace zolvani {

Music::SafeZone::SafeZone(float justTime)
    : just(justTime), from(justTime - safeSec), to(justTime + safeSec) {}

Music::SafeZone::SafeZone(float fromTime, float toTime)
    : just((fromTime + toTime) * 0.5f), from(fromTime), to(toTime) {}

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// One chart time, or false when the piece is not a (finite) number. from_chars ignores the locale,
// so a comma-decimal locale cannot change a chart.
bool ParseTime(std::string_view piece, float& out) {
  piece = Trim(piece);
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return false;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, out, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The chart with a line break after a time read as a comma: a chart written one time per line is as
// good as one on a single line. A break after a comma, or a blank line, is only white space.
std::string LineBreaksAsCommas(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  char last = ',';  // the last character that is not white space; nothing yet counts as a comma
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      out += last == ',' ? ' ' : ',';
      last = ',';
    } else {
      out += c;
      if (!IsSpace(c)) last = c;
    }
  }
  return out;
}

// A piece of a chart as a log shows it: at most 20 characters, control characters as spaces.
std::string Shown(std::string_view piece) {
  std::string out(piece.substr(0, 20));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace

std::vector<Music::SafeZone> Music::ParseChart(const std::string& chart, size_t limit, std::string* stop) {
  std::vector<SafeZone> result;
  const std::string text = LineBreaksAsCommas(chart);
  std::string_view rest(text);
  if (stop) stop->clear();
  while (result.size() < limit) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    float just = 0;
    if (!ParseTime(piece, just)) {
      // A trailing comma (and white space) is how many files end; anything else cut the chart short.
      if (stop && !(Trim(piece).empty() && comma == std::string_view::npos)) {
        const std::string shown = Shown(Trim(piece));
        *stop = shown.empty() ? std::string("an empty piece") : "\"" + shown + "\"";
      }
      break;
    }
    result.emplace_back(just);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return result;
}

std::vector<Music::SafeZone> Music::PlayableChart(std::vector<SafeZone> zones, double length,
                                                  const std::string& name,
                                                  const std::function<void(const std::string&)>& log) {
  // An ice cream before the start or after the end would never reach the mascot, and the stage waits
  // for every one of them.
  const size_t before = zones.size();
  std::erase_if(zones, [&](const SafeZone& z) { return z.just < 0 || static_cast<double>(z.just) > length; });
  if (zones.size() != before && log) {
    char range[32];
    std::snprintf(range, sizeof range, "%.3f", length);
    log(name + ": dropped " + std::to_string(before - zones.size()) + " time(s) outside 0 ... " + range +
        " s");
  }
  if (!std::is_sorted(zones.begin(), zones.end(), [](auto& a, auto& b) { return a.just < b.just; })) {
    std::stable_sort(zones.begin(), zones.end(), [](auto& a, auto& b) { return a.just < b.just; });
    if (log) log(name + ": times were out of order; sorted them");
  }
  // Two ice creams at one moment would be answered by one press.
  const size_t sorted = zones.size();
  zones.erase(std::unique(zones.begin(), zones.end(), [](auto& a, auto& b) { return a.just == b.just; }),
              zones.end());
  if (zones.size() != sorted && log)
    log(name + ": merged " + std::to_string(sorted - zones.size()) + " repeated time(s)");
  return zones;
}

void Music::LoadChart() {
  zones.clear();
  if (!engine::Engine::Exists()) return;
  auto& eng = engine::Engine::Get();
  const std::string name = CHART_PREFIX + *musicNo;
  auto text = eng.GetResources().LoadText(name);
  chartFound = text.has_value();
  if (!text) return;  // a piece without a chart (the title music) simply has no windows; a stage says so
  auto log = [&eng](const std::string& line) { eng.GetDevice().LogError(line); };
  std::string_view body(*text);
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first time.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::string stop;
  auto parsed = ParseChart(std::string(body), MAX_WINDOWS + 1, &stop);
  if (!stop.empty())
    log(name + ": " + stop + " is not a time; the chart ends before it (" + std::to_string(parsed.size()) +
        " time(s))");
  if (parsed.size() > MAX_WINDOWS) {
    parsed.erase(parsed.begin() + MAX_WINDOWS, parsed.end());
    log(name + ": more than " + std::to_string(MAX_WINDOWS) + " times; kept the first " +
        std::to_string(MAX_WINDOWS));
  }
  double length = MAX_LENGTH;
  if (auto* source = GetObject().GetComponent<engine::AudioSource>())
    if (source->clip && source->clip->Length() > 0) length = source->clip->Length();
  zones = PlayableChart(std::move(parsed), length, name, log);
  if (zones.empty()) log(name + ": the chart has no playable time; a stage on it ends at once");
}

void Music::Awake() {
  LoadChart();
}

int Music::IsSafeZone(float collapseTime) const {
  for (size_t i = 0; i < zones.size(); ++i)
    if (zones[i].from <= collapseTime && collapseTime <= zones[i].to) return static_cast<int>(i);
  return -1;
}

}  // namespace zolvani
