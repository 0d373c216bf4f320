#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "core/Music.h"

namespace zolvani {
namespace {

namespace fs = std::filesystem;

// Charts as a stage reads them, from a piece whose recording lasts 10 s.
class ChartLoadTest : public ::testing::Test {
 protected:
  ChartLoadTest() {
    fs::create_directories(root / "Music");
    fs::create_directories(root / "JustPoint");
    fs::create_directories(root / "audio");
    fs::copy_file(ZOLVANI_FIXTURES_DIR "/damaged/audio/ten_seconds.ogg", root / "audio/ten_seconds.ogg");
  }

  // The piece numbered n with `chart` as its chart text; its windows, and what the game logged.
  std::vector<float> Load(int n, const std::string& chart, std::vector<std::string>& log) {
    const std::string no = std::to_string(n);
    std::ofstream(root / "Music" / ("Music_" + no + ".json"))
        << R"({ "name": "Music_)" << no
        << R"(", "audio": { "clip": "audio/ten_seconds.ogg", "stream": true }, "components": [ { "type": "Music", "musicNo": ")"
        << no << R"(" } ] })";
    std::ofstream(root / "JustPoint" / ("Music_" + no + ".txt"), std::ios::binary) << chart;
    game.Device().errors.clear();
    engine::Object* o = game.Engine().Instantiate("Music/Music_" + no, {0, 0, 0});
    EXPECT_NE(o, nullptr) << game.Engine().LastError();
    log = game.Device().errors;
    std::vector<float> justs;
    if (o)
      for (auto& z : o->GetComponent<Music>()->zones) justs.push_back(z.just);
    return justs;
  }

  static testing::GameHarness::Options Roots(const std::string& root) {
    testing::GameHarness::Options options;
    options.extraRoots = {root};
    return options;
  }

  testing::TempDir dir;
  fs::path root = fs::path(dir.Path()) / "content";
  testing::GameHarness game{Roots((fs::create_directories(root), root.string()))};
};

std::string Many(int count, float step) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(0.1f + step * static_cast<float>(i)) + ",";
  return text;
}

TEST_F(ChartLoadTest, EveryChartGivesAPlayableStageAndEveryRepairIsLogged) {
  struct Case {
    const char* what;
    std::string chart;
    std::vector<float> justs;
    std::vector<const char*> says;  // one log line for each, in order
  };
  const Case cases[] = {
      {"clean", "2.4,3.6,4.8", {2.4f, 3.6f, 4.8f}, {}},
      {"trailing comma and line break", "2.4,3.6,\r\n", {2.4f, 3.6f}, {}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "2.4,3.6",
       {2.4f, 3.6f},
       {}},
      {"not a number", "2.4,nan,3.6", {2.4f}, {"\"nan\" is not a time"}},
      {"infinity only", "inf", {}, {"\"inf\" is not a time", "no playable time"}},
      {"empty", "", {}, {"no playable time"}},
      {"invalid UTF-8",
       "\xFF\xFE"
       "2.4",
       {},
       {"is not a time", "no playable time"}},
      {"before the start and past the end",
       "-1,2.4,1e38,10.5",
       {2.4f},
       {"dropped 3 time(s) outside 0 ... 10.000 s"}},
      {"out of order, repeated", "3.6,2.4,2.4,4.8", {2.4f, 3.6f, 4.8f}, {"sorted", "merged 1 repeated"}},
      {"all negative", "-3,-2", {}, {"dropped 2", "no playable time"}},
  };
  int n = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    EXPECT_EQ(Load(n++, c.chart, log), c.justs);
    ASSERT_EQ(log.size(), c.says.size()) << (log.empty() ? "" : log.front());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_NE(log[i].find(c.says[i]), std::string::npos) << log[i];
      EXPECT_NE(log[i].find("JustPoint/Music_"), std::string::npos) << "names the chart: " << log[i];
    }
  }
}

TEST_F(ChartLoadTest, HugeChartsAreCutAtTheLimitAndLoadInLinearTime) {
  struct Case {
    const char* what;
    std::string chart;
    size_t windows;
  };
  const Case cases[] = {
      {"200 000 times", Many(200000, 0.00004f), Music::MAX_WINDOWS},
      {"a 10 MB line", "2.4," + std::string(10 << 20, '7'), 1},
      {"10 MB of commas", std::string(10 << 20, ','), 0},
  };
  int n = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    auto start = std::chrono::steady_clock::now();
    auto justs = Load(n++, c.chart, log);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(justs.size(), c.windows);
    EXPECT_LT(seconds, 2.0);
    EXPECT_FALSE(log.empty());
  }
}

}  // namespace
}  // namespace zolvani
