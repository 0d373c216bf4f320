#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

// The high and low 64 bits of a * b, in plain 64-bit arithmetic (no 128-bit type everywhere).
void MultiplyWide(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
  const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  low = (middle << 32) | (ll & 0xFFFFFFFFu);
  high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

// Our own draw rather than std::uniform_int_distribution, whose algorithm each standard library
// picks for itself: the browser's (libc++) and the desktop's (libstdc++) drew other questions from
// the same seed. This is the draw libstdc++ makes from a 64-bit generator (Lemire's nearly
// divisionless method), so the desktop keeps every sequence it had.
int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t high = 0, low = 0;
  MultiplyWide(gen(), range, high, low);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) MultiplyWide(gen(), range, high, low);
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(high));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits give every float step in [0, 1) exactly.
  float t = static_cast<float>(gen() >> 40) * (1.0f / 16777216.0f);
  // Mixing instead of min + t * (max - min): the difference overflows for very wide ranges.
  float v = minInclusive * (1.0f - t) + maxInclusive * t;
  float lo = std::min(minInclusive, maxInclusive);
  float hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

std::string Random::NewUuid() {
  uint64_t high = gen();
  uint64_t low = gen();
  high = (high & ~uint64_t{0xF000}) | uint64_t{0x4000};          // version 4
  low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);  // variant 10xx
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  auto put = [&](uint64_t word, int fromNibble, int count) {
    for (int i = fromNibble; i < fromNibble + count; ++i) out += HEX[(word >> (60 - 4 * i)) & 0xF];
  };
  put(high, 0, 8);
  out += '-';
  put(high, 8, 4);
  out += '-';
  put(high, 12, 4);
  out += '-';
  put(low, 0, 4);
  out += '-';
  put(low, 4, 12);
  return out;
}

}  // namespace engine
