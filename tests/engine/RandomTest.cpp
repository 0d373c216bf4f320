#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <random>
#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;

namespace {

// xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx, lower-case hex, y one of 8 9 a b.
bool IsUuidV4(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (id[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    if (std::isupper(static_cast<unsigned char>(id[i]))) return false;
  }
  return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

TEST(RandomTest, ASeedRepeatsEveryKindOfDraw) {
  auto draw = [](Random& r) {
    std::vector<std::string> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(std::to_string(r.Range(0, 1000)));
      out.push_back(std::to_string(r.Range(0.f, 1.f)));
      out.push_back(r.NewUuid());
    }
    return out;
  };
  Random a(42), b(42), c(43);
  auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  a.Seed(42);
  EXPECT_EQ(first, draw(a));
}

// The draws of one seed, pinned: the questions a seed asks must not drift between builds, nor between
// the desktop and the browser, whose standard libraries would each draw their own way. The numbers are
// what the desktop drew with libstdc++'s uniform_int_distribution before the game had its own draw.
TEST(RandomTest, ASeedDrawsThePinnedSequenceOnEveryBuild) {
  struct Case {
    int min, max;
    std::vector<int> draws;
  };
  const Case cases[] = {
      {0, 10, {1, 8, 8, 8, 9, 0}},
      {0, 118, {89, 11, 111, 47, 57, 9}},
      {-5, 5, {-4, -3, -5, -4, -4, -5}},
      {0, 2, {0, 0, 1, 0, 0, 1}},
      {INT_MIN, INT_MAX, {863200775, 1900910168, 1786485649, 2023125565, -1869608702, -1231906848}},
      {0, 1000000007, {14751456, 115650390, 37340854, 232563104, 631746, 793827523}},
  };
  Random random(20261226);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    std::vector<int> drawn;
    for (size_t i = 0; i < c.draws.size(); ++i) drawn.push_back(random.Range(c.min, c.max));
    EXPECT_EQ(drawn, c.draws);
  }
  EXPECT_EQ(random.NewUuid(), "48fbf754-cc6f-4d9b-9a82-c5e5c37ef134");
  // 24 bits of a draw, whole: this range puts each of them on an integer.
  EXPECT_EQ(static_cast<long>(random.Range(0.f, 16777216.f)), 12949834L);
}

#if defined(__GLIBCXX__)
// Where the standard library is libstdc++, its distribution is the reference the pinned draws came from:
// any range, drawn from the same generator state, gives the same number.
TEST(RandomTest, IntDrawsAreLibstdcxxsFromTheSameGenerator) {
  std::mt19937_64 pick(3);
  for (int trial = 0; trial < 2000; ++trial) {
    // Every third range anywhere in the ints (most of them wide), the others short, as the game's are.
    const auto a = static_cast<int>(pick()), b = static_cast<int>(pick());
    const int from = trial % 3 == 0 ? std::min(a, b) : static_cast<int>(pick() % 2000) - 1000;
    const int to = trial % 3 == 0 ? std::max(a, b) : from + static_cast<int>(pick() % 200) + 1;
    if (to <= from) continue;
    const uint64_t seed = pick();
    Random ours(seed);
    std::mt19937_64 theirs(seed);
    std::uniform_int_distribution<int> dist(from, to - 1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ours.Range(from, to), dist(theirs)) << from << ".." << to;
  }
}
#endif

struct IntRangeCase {
  int min, max;
  int lowest, highest;  // the values that must all turn up
};

TEST(RandomTest, IntRangeIsHalfOpenAndEmptyGivesMin) {
  const IntRangeCase cases[] = {
      {0, 10, 0, 9},   {-3, 2, -3, 1}, {5, 6, 5, 5},  // one wide
      {5, 5, 5, 5},                                   // empty
      {10, 3, 10, 10},                                // inverted is empty too
  };
  Random random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1));
  }
  for (int i = 0; i < 1000; ++i) EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysWithinItsBounds) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.f, 1.f},        {-1.f, 1.f},         {2.f, 2.f},
                        {1.f, 1.0000001f}, {-FLT_MAX, FLT_MAX}, {5.f, -5.f}};
  Random random(9);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    float smallest = hi, largest = lo;
    for (int i = 0; i < 2000; ++i) {
      float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LE(smallest, lo + (hi - lo) * 0.05f);
    EXPECT_GE(largest, hi - (hi - lo) * 0.05f);
  }
}

TEST(RandomTest, UuidsAreVersionFourWithTheRfcVariant) {
  Random random(1);
  std::set<std::string> seen;
  std::set<char> variants;
  for (int i = 0; i < 500; ++i) {
    std::string id = random.NewUuid();
    ASSERT_TRUE(IsUuidV4(id)) << id;
    variants.insert(id[19]);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500u);
  EXPECT_EQ(variants.size(), 4u);  // all four variant digits: the two free bits are random
}

}  // namespace
