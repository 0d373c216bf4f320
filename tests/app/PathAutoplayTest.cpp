#include <gtest/gtest.h>

#include "GameHarness.h"
#include "app/PathAutoplay.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"

namespace {

using zolvani::PathAutoplay;
using zolvani::SettingsData;
using zolvani::testing::GameHarness;
namespace PrefsKeys = zolvani::PrefsKeys;

// The autoplay player goes the player's whole way from the title: through loading and music select
// into the stage, and back through the result's stage select to music select, where the piece the
// clear unlocked is announced and can be chosen.
TEST(PathAutoplay, FromTheTitleIntoAStageAndBackToTheNextPieceAnnounced) {
  struct Case {
    int music;
    int quizType;
    std::vector<int> unlockedBefore;
    int announced;
  };
  const Case cases[] = {{-1, -1, {}, 9}, {9, 4, {9}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    GameHarness game;
    for (int n : c.unlockedBefore) game.Prefs().SetInt(PrefsKeys::MusicUnlock(n), 1);
    std::vector<std::string> lines, warnings;
    PathAutoplay::Options o;
    o.music = c.music;
    o.quizType = c.quizType;
    o.oneRound = true;
    o.print = [&](const std::string& line) { lines.push_back(line); };
    o.warn = [&](const std::string& line) { warnings.push_back(line); };
    PathAutoplay path(o);
    ASSERT_TRUE(game.LoadScene("Title"));
    std::vector<std::string> scenes;
    bool going = true;
    for (int frame = 0; going && frame < 60 * 60 * 10; ++frame) {
      game.Step(1);
      if (scenes.empty() || scenes.back() != game.SceneName()) scenes.push_back(game.SceneName());
      going = path.AfterFrame();
    }
    ASSERT_FALSE(going) << "the path never ended";
    EXPECT_EQ(warnings, std::vector<std::string>{});
    const std::vector<std::string> way = {"Title",      "Loading", "MusicSelect",
                                          "ModeBScene", "Loading", "MusicSelect"};
    EXPECT_EQ(scenes, way);
    const int music = c.music < 0 ? 0 : c.music;
    const int type = c.quizType < 0 ? 1 : c.quizType;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0].rfind("result: music " + std::to_string(music) + " type " + std::to_string(type) + " ", 0),
        0u)
        << lines[0];
    EXPECT_NE(lines[0].find(" cleared"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1],
              "path: back on music select; piece " + std::to_string(c.announced) + " announced, selectable");
    EXPECT_EQ(path.LastAnnounced(), c.announced);
    // What the screens handed on, and what was stored.
    EXPECT_EQ(SettingsData::Entity().selectedMusicNo, music);
    EXPECT_EQ(SettingsData::Entity().selectedQuizType, type);
    EXPECT_EQ(game.Prefs().GetInt(PrefsKeys::MusicUnlock(c.announced)), 1);
    EXPECT_EQ(game.Prefs().GetInt(PrefsKeys::MusicUnlockPerform(c.announced)), 0);
    EXPECT_EQ(game.Device().errors, std::vector<std::string>{});
  }
}

}  // namespace
