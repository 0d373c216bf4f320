#include "core/Music.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Engine.h"

namespace zolvani {

Music::SafeZone::SafeZone(float justTime) : just(justTime), from(justTime - safeSec), to(justTime + safeSec) {}

Music::SafeZone::SafeZone(float fromTime, float toTime)
    : just((fromTime + toTime) * 0.5f), from(fromTime), to(toTime) {}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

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

}  // namespace

std::vector<Music::SafeZone> Music::ParseChart(const std::string& text) {
  std::vector<SafeZone> result;
  std::string_view rest(text);
  while (true) {
    const size_t comma = rest.find(',');
    float just = 0;
    if (!ParseTime(rest.substr(0, comma), just)) break;
    result.emplace_back(just);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return result;
}

void Music::LoadChart() {
  zones.clear();
  if (!engine::Engine::Exists()) return;
  if (auto text = engine::Engine::Get().GetResources().LoadText(CHART_PREFIX + musicNo)) zones = ParseChart(*text);
}

void Music::Awake() { LoadChart(); }

int Music::IsSafeZone(float collapseTime) const {
  for (size_t i = 0; i < zones.size(); ++i)
    if (zones[i].from <= collapseTime && collapseTime <= zones[i].to) return static_cast<int>(i);
  return -1;
}

}  // namespace zolvani
