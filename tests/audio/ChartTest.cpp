// Beat charts and music templates checked against the scores they come from. The MIDI of each
// score is rendered into the build folder beside the audio: ${ZOLVANI_GENERATED_ASSETS}/../midi/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MidiFile.h"
#include "core/Music.h"

namespace zolvani {
namespace {

const std::string kMidiDir = ZOLVANI_GENERATED_ASSETS "/../midi/";
const std::string kAssets = ZOLVANI_ASSETS_DIR "/";
constexpr int kMelodyChannel = 0;  // every score puts its melody on MIDI channel 1
// The order in which pieces unlock.
const std::vector<int> kMusicOrder = {0, 9, 1, 7, 5, 2, 6, 3, 8, 11, 13, 10, 12, 4};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<double> ChartTimes(int piece) {
  std::vector<double> times;
  for (const auto& z :
       Music::ParseChart(ReadText(kAssets + "JustPoint/Music_" + std::to_string(piece) + ".txt")))
    times.push_back(z.just);
  return times;
}

int Difficulty(int piece) {
  const auto j = nlohmann::json::parse(ReadText(kAssets + "Music/Music_" + std::to_string(piece) + ".json"));
  return j.at("components").at(0).at("difficulty").get<int>();
}

testing::MidiFile Score(int piece) {
  testing::MidiFile midi;
  std::string error;
  EXPECT_TRUE(midi.Load(kMidiDir + "Music_" + std::to_string(piece) + ".mid", error)) << error;
  return midi;
}

TEST(Chart, EveryTargetIsAMelodyNoteInsideTheFirstPlayThrough) {
  for (int piece : kMusicOrder) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    const auto times = ChartTimes(piece);
    const auto midi = Score(piece);
    const auto onsets = midi.Onsets(kMelodyChannel);
    ASSERT_GE(times.size(), 5u);
    ASSERT_FALSE(onsets.empty());
    EXPECT_GE(times.front(), 1.0) << "no time to see the first ice cream coming";
    EXPECT_LT(times.back(), midi.End()) << "the last target must come before the recording loops";
    for (double t : times) {
      const auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
      double nearest = 1e9;
      if (it != onsets.end()) nearest = std::min(nearest, std::abs(*it - t));
      if (it != onsets.begin()) nearest = std::min(nearest, std::abs(*std::prev(it) - t));
      EXPECT_LE(nearest, 0.010) << "target at " << t << " s is not on a melody note";
    }
  }
}

TEST(Chart, SpacingLeavesTimeToReadAndWidensForEasierPieces) {
  // Shortest allowed gap between two targets, by difficulty.
  const std::map<int, double> minGap = {{1, 2.4}, {2, 2.0}, {3, 1.6}, {4, 1.4}, {5, 1.2}};
  for (int piece : kMusicOrder) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    const auto times = ChartTimes(piece);
    const int difficulty = Difficulty(piece);
    ASSERT_TRUE(minGap.count(difficulty)) << "difficulty " << difficulty;
    for (size_t i = 1; i < times.size(); ++i)
      EXPECT_GE(times[i] - times[i - 1], minGap.at(difficulty) - 1e-3)
          << "between targets " << i - 1 << " and " << i;
  }
}

TEST(Chart, TargetsAndDensityRiseWithDifficultyWhichRisesAlongTheUnlockOrder) {
  std::map<int, std::vector<double>> counts, perMinute;
  for (int piece : kMusicOrder) {
    const auto times = ChartTimes(piece);
    const double length = Score(piece).End();
    counts[Difficulty(piece)].push_back(static_cast<double>(times.size()));
    perMinute[Difficulty(piece)].push_back(times.size() / length * 60.0);
  }
  auto mean = [](const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s / v.size();
  };
  for (auto it = std::next(counts.begin()); it != counts.end(); ++it) {
    EXPECT_GT(mean(it->second), mean(std::prev(it)->second)) << "targets at difficulty " << it->first;
    EXPECT_GT(mean(perMinute[it->first]), mean(perMinute[std::prev(it)->first]))
        << "density at difficulty " << it->first;
  }
  for (size_t i = 1; i < kMusicOrder.size(); ++i)
    EXPECT_GE(Difficulty(kMusicOrder[i]), Difficulty(kMusicOrder[i - 1]))
        << "piece " << kMusicOrder[i] << " unlocks later but is easier than piece " << kMusicOrder[i - 1];
}

// The tutorial's demonstration lane runs on piece 0's chart. Each point moves at 2.5 units per
// second and passes the just point exactly j seconds of movement after the first Play (j its chart
// time). Movement only advances while the demonstration plays:
//   step 8:  plays 4 s of movement, [0, 4]; entries into "JustPointNavi" are ignored (index 9);
//   step 10: plays from 4 s until some point enters "JustPointNavi"; that point is the one the
//            player answers for, and the script calls it point 1;
//   step 15: plays 6 s more, [t1, t1 + 6]; entries are ignored (index 16);
//   step 18: plays from t1 + 6 until the next entry, which the script calls point 4.
// "JustPointNavi" sits a little before the just point (scene content), so a point enters it some
// lead time L before its j: entry at j - L. Hence, for every L the scene might use:
//   step 10 stops on point 1  <=>  j0 - L < 4 < j1 - L, so point 0 must already be past;
//   step 18 stops on point 4  <=>  j3 - L < t1 + 6 < j4 - L with t1 = j1 - L, i.e. j3 < j1 + 6 < j4
//                                   (L cancels out), point 1 having been removed at step 13.
// The chart leaves at least a quarter second of margin on each side so frame timing cannot tip it.
struct TutorialStops {
  std::optional<size_t> step10;
  std::optional<size_t> step18;
  double margin = 1e9;  // closest entry to a boundary
};

TutorialStops SimulateTutorial(const std::vector<double>& justs, double lead) {
  TutorialStops stops;
  auto firstEntryAfter = [&](double from, std::optional<size_t> removed) -> std::optional<size_t> {
    std::optional<size_t> best;
    for (size_t i = 0; i < justs.size(); ++i) {
      const double entry = justs[i] - lead;
      if (removed == i) continue;
      stops.margin = std::min(stops.margin, std::abs(entry - from));
      if (entry > from && (!best || entry < justs[*best] - lead)) best = i;
    }
    return best;
  };
  stops.step10 = firstEntryAfter(4.0, std::nullopt);
  if (!stops.step10) return stops;
  const double t1 = justs[*stops.step10] - lead;
  stops.step18 = firstEntryAfter(t1 + 6.0, stops.step10);
  return stops;
}

TEST(Chart, PieceZeroStopsTheTutorialOnPointsOneAndFour) {
  const auto justs = ChartTimes(0);
  ASSERT_GE(justs.size(), 5u);
  // Leads from a navi area at the just point itself to one 3.75 units before it.
  for (double lead : {0.0, 0.25, 0.5, 1.0, 1.5}) {
    SCOPED_TRACE("lead " + std::to_string(lead));
    const auto stops = SimulateTutorial(justs, lead);
    EXPECT_EQ(stops.step10, std::optional<size_t>(1));
    EXPECT_EQ(stops.step18, std::optional<size_t>(4));
    EXPECT_GE(stops.margin, 0.25);
  }
  // An evenly spaced easy chart gets this wrong: point 1 has already entered when step 10 starts.
  const auto even = SimulateTutorial({2.0, 4.4, 6.8, 9.2, 11.6, 14.0}, 0.5);
  EXPECT_EQ(even.step10, std::optional<size_t>(2));
}

TEST(MusicTemplates, EachCarriesItsOwnNumberChartPictureAndRecording) {
  testing::GameHarness game;
  std::vector<int> pieces = kMusicOrder;
  pieces.push_back(99);
  for (int piece : pieces) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    engine::Object* o = game.Engine().Instantiate("Music/Music_" + std::to_string(piece), {0, 0, 0});
    ASSERT_NE(o, nullptr) << game.Engine().LastError();
    const Music* music = o->GetComponent<Music>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->musicNo, std::to_string(piece));
    EXPECT_GE(music->difficulty, 1);
    EXPECT_LE(music->difficulty, 5);
    EXPECT_FALSE(music->musicName->empty());
    EXPECT_FALSE(music->musicDetail->empty());
    EXPECT_TRUE(std::filesystem::exists(kAssets + *music->picture)) << *music->picture;
    if (piece == 99) {
      EXPECT_TRUE(music->zones.empty()) << "the title music has no chart";
    } else {
      std::vector<double> loaded;
      for (const auto& z : music->zones) loaded.push_back(z.just);
      EXPECT_EQ(loaded, ChartTimes(piece));
    }
  }
}

}  // namespace
}  // namespace zolvani
