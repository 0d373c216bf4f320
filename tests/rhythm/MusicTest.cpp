#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>

#include "GameHarness.h"
#include "core/Music.h"

namespace zolvani {
namespace {

std::vector<float> Justs(const std::vector<Music::SafeZone>& zones) {
  std::vector<float> out;
  for (auto& z : zones) out.push_back(z.just);
  return out;
}

TEST(SafeZone, WindowsAreJustPlusMinusSafeSecInSinglePrecision) {
  const Music::SafeZone z(2.4f);
  EXPECT_EQ(z.just, 2.4f);
  EXPECT_EQ(z.from, 2.4f - 0.2f);
  EXPECT_EQ(z.to, 2.4f + 0.2f);
  EXPECT_FLOAT_EQ(z.to - z.from, 0.4f);

  const Music::SafeZone early(0.1f);  // starts before the music does
  EXPECT_LT(early.from, 0.0f);

  const Music::SafeZone fromTo(1.0f, 2.0f);
  EXPECT_EQ(fromTo.just, 1.5f);
  EXPECT_EQ(fromTo.from, 1.0f);
  EXPECT_EQ(fromTo.to, 2.0f);
}

TEST(MusicChart, ParsingRules) {
  struct Case {
    const char* text;
    std::vector<float> justs;
  };
  const Case cases[] = {
      {"2.4,3.6,4.8", {2.4f, 3.6f, 4.8f}},
      {"2.4,3.6,", {2.4f, 3.6f}},                // the empty last piece ends the list
      {" 2.4 ,\n3.6", {2.4f, 3.6f}},             // white space around numbers
      {"\r\n\t2.4,\r\n 3.6\r\n", {2.4f, 3.6f}},  // line breaks of any kind
      {"2.4\n3.6\n4.8\n", {2.4f, 3.6f, 4.8f}},   // one time per line
      {"2.4\r\n\r\n3.6 \n", {2.4f, 3.6f}},       // a blank line between
      {"2.4\n3.6,4.8", {2.4f, 3.6f, 4.8f}},
      {"2.4,abc,3.6", {2.4f}},  // a bad piece keeps what came before
      {"2.4,,3.6", {2.4f}},
      {"2.4,3.6x,4.8", {2.4f}},  // a number with trailing junk is not a number
      {"2.4,3 .6", {2.4f}},
      {"2,4", {2.0f, 4.0f}},  // the comma separates, it is never a decimal mark
      {"1e1,+5,.5", {10.0f, 5.0f, 0.5f}},
      {"2.4,nan,3.6", {2.4f}},  // no window at a time that is never reached
      {"2.4,1e99", {2.4f}},     // out of float range
      {"", {}},
      {"   ", {}},
      {",2.4", {}},
      {"abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Justs(Music::ParseChart(c.text)), c.justs) << '"' << c.text << '"';
}

TEST(MusicChart, KeepsFileOrderWithoutSorting) {
  EXPECT_EQ(Justs(Music::ParseChart("4.8,2.4,3.6")), (std::vector<float>{4.8f, 2.4f, 3.6f}));
}

// A player whose locale writes 2,4 for two point four must still get the shipped charts.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() : previousCpp(std::locale()) {
    struct CommaPunct : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
    };
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    if (const char* c = std::setlocale(LC_ALL, nullptr)) previousC = c;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name)) {
        cLocale = true;
        break;
      }
    if (!cLocale) cLocale = BuildGermanLocale();
  }
  ~CommaDecimalLocale() {
    std::locale::global(previousCpp);
    std::setlocale(LC_ALL, previousC.c_str());
  }
  bool CLocaleActive() const { return cLocale; }

 private:
  // Many minimal systems carry no compiled locales; compile one into a temporary folder.
  bool BuildGermanLocale() {
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + dir.Path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    setenv("LOCPATH", dir.Path().c_str(), 1);
    const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
  }
  testing::TempDir dir;
  std::locale previousCpp;
  std::string previousC = "C";
  bool cLocale = false;
};

TEST(MusicChart, CommaDecimalLocaleDoesNotChangeAChart) {
  CommaDecimalLocale locale;
  if (locale.CLocaleActive()) {
    ASSERT_EQ(std::strtof("2,5", nullptr), 2.5f) << "the C locale did not switch";
  }
  EXPECT_EQ(Justs(Music::ParseChart("2.4,3.6,4.8")), (std::vector<float>{2.4f, 3.6f, 4.8f}));
  EXPECT_EQ(Justs(Music::ParseChart("2,5")), (std::vector<float>{2.0f, 5.0f}));
  if (!locale.CLocaleActive()) GTEST_SKIP() << "no comma-decimal C locale here; checked the C++ one only";
}

TEST(MusicIsSafeZone, BoundsAreInclusiveAndTheFirstWindowWins) {
  Music music;
  music.zones = Music::ParseChart("2.4,3.6,4.8");
  struct Case {
    float time;
    int index;
  };
  const Case cases[] = {
      {3.5f, 1},
      {3.3f, -1},
      {0.0f, -1},
      {music.zones[1].from, 1},
      {music.zones[1].to, 1},
      {2.2f - 0.0001f, -1},
      {5.0f + 0.0001f, -1},
      {4.8f, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(music.IsSafeZone(c.time), c.index) << c.time;

  music.zones = Music::ParseChart("1.0,1.3");  // [0.8, 1.2] and [1.1, 1.5]
  EXPECT_EQ(music.IsSafeZone(1.15f), 0);
  EXPECT_EQ(music.IsSafeZone(1.25f), 1);
  EXPECT_EQ(music.IsSafeZone(1.1f), 0);

  music.zones.clear();
  for (float t : {-1.0f, 0.0f, 2.4f}) EXPECT_EQ(music.IsSafeZone(t), -1);
}

class MusicObject : public ::testing::Test {
 protected:
  static testing::GameHarness::Options WithFixtures() {
    testing::GameHarness::Options options;
    options.extraRoots = {ZOLVANI_FIXTURES_DIR "/data/music"};
    return options;
  }
  testing::GameHarness game{WithFixtures()};
};

TEST_F(MusicObject, ChartIsCompleteWhenInstantiateReturns) {
  engine::Object* o = game.Engine().Instantiate("Music/Music_71", {0, 0, 0});
  ASSERT_NE(o, nullptr) << game.Engine().LastError();
  Music* music = o->GetComponent<Music>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->musicNo, "71");
  EXPECT_EQ(music->musicName, "Test piece");
  EXPECT_EQ(music->musicDetail, "For tests.");
  EXPECT_EQ(music->difficulty, 3);
  EXPECT_EQ(music->picture, "images/music_0.svg");
  EXPECT_EQ(Justs(music->zones), (std::vector<float>{2.4f, 3.6f, 4.8f}));
  EXPECT_EQ(music->IsSafeZone(3.5f), 1);
}

TEST_F(MusicObject, MissingChartGivesNoWindowsAndNoError) {
  engine::Object* o = game.Engine().Instantiate("Music/Music_72", {0, 0, 0});
  ASSERT_NE(o, nullptr) << game.Engine().LastError();
  EXPECT_TRUE(o->GetComponent<Music>()->zones.empty());
  EXPECT_EQ(o->GetComponent<Music>()->IsSafeZone(0.0f), -1);
  EXPECT_TRUE(game.Device().errors.empty());
}

TEST_F(MusicObject, TemplateWithAWrongPropertyTypeIsRefusedByName) {
  EXPECT_EQ(game.Engine().Instantiate("Music/Music_73", {0, 0, 0}), nullptr);
  EXPECT_NE(game.Engine().LastError().find("difficulty"), std::string::npos) << game.Engine().LastError();
}

}  // namespace
}  // namespace zolvani
