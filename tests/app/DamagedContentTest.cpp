/*
 * Lays damaged content over the game's assets and checks how the game takes it. An Overlay writes
 * the damaged files to a temporary folder, and its Options() passes that folder to a GameHarness
 * as an extra root, from which the scene is then loaded. Damaged scenes and templates must be
 * refused at load with an error of one line, while a damaged chart must still give a stage that
 * loads and plays to its result. The Overlay owns the folder, so it has to be declared before the
 * harness that reads from it and outlive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameHarness.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/SceneLoader.h"
#include "rhythm/GameManager.h"

namespace zolvani {
namespace {

namespace fs = std::filesystem;

// One damaged content file laid over the game's own assets.
class Overlay {
 public:
  // Each pair is a path relative to the asset root and the file's content.
  explicit Overlay(const std::vector<std::pair<std::string, std::string>>& files) {
    for (auto& [name, bytes] : files) {
      fs::path file = fs::path(dir.Path()) / name;
      // An output stream does not create folders, so "scenes" has to exist before
      // "scenes/Title.json" can be opened.
      fs::create_directories(file.parent_path());
      // Binary mode keeps the bytes as given, which matters for the charts with "\r\n" or invalid
      // UTF-8.
      std::ofstream(file, std::ios::binary) << bytes;
    }
  }
  testing::GameHarness::Options Options() const {
    testing::GameHarness::Options options;
    options.extraRoots = {dir.Path()};
    return options;
  }

 private:
  testing::TempDir dir;
};

// Builds a title scene with a chain of `depth` objects, each the only child of the one before. The
// brackets are all closed, so the JSON is valid and only its depth can be the reason to refuse it.
std::string Nested(int depth) {
  std::string s = R"({ "name": "Title", "objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({ "name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

const char* const TARGET = "Prefabs/TargetPoint.json";

TEST(DamagedContentTest, DamagedScenesAndTemplatesAreRefusedAtLoadWithTheFileNamed) {
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;
    const char* scene;
    const char* says;
  };
  // The damaged file and the scene loaded are separate columns, because a broken template shows
  // only through a scene that uses it. The 10 MB row is well-formed JSON and is refused for its
  // unknown key "junk"; 1e999 is beyond the largest double, about 1.8e308. In the last row the
  // object has no name of its own, so the message names it by its template, yet blames the scene
  // file, where the unknown key stands.
  const Case cases[] = {
      {"empty scene", "scenes/Title.json", "", "Title", "Title"},
      {"truncated scene", "scenes/Title.json", R"({ "name": "Title", "objects": [ { "name": )", "Title",
       "Title"},
      {"wrong type", "scenes/Title.json", R"({ "name": "Title", "objects": [ { "name": 3 } ] })", "Title",
       "name"},
      {"missing name", "scenes/Title.json", R"({ "name": "Title", "objects": [ { "tag": "x" } ] })", "Title",
       "\"name\""},
      {"unknown component", "scenes/Title.json",
       R"({ "name": "Title", "objects": [ { "name": "X", "components": ["Nope"] } ] })", "Title", "Nope"},
      {"a picture outside the content", "scenes/Title.json",
       R"({ "name": "Title", "objects": [ { "name": "X", "image": { "picture": "../../../etc/passwd" } } ] })",
       "Title", "X"},
      {"a 10 MB line", "scenes/Title.json",
       R"({ "name": "Title", "objects": [ { "name": "X", "junk": ")" + std::string(10 << 20, 'a') +
           "\" } ] }",
       "Title", "junk"},
      {"deep nesting", "scenes/Title.json", Nested(5000), "Title", "nested more than"},
      {"huge numbers", "scenes/Title.json",
       R"({ "name": "Title", "objects": [ { "name": "X", "pos": [1e999, 0] } ] })", "Title", "Title"},
      {"empty ice cream", TARGET, "", "ModeBScene", "TargetPoint"},
      {"truncated ice cream", TARGET, R"({ "name": "TargetPoint", "collider": )", "ModeBScene",
       "TargetPoint"},
      {"ice cream with an unknown component", TARGET,
       R"({ "name": "TargetPoint", "components": ["TargetPoint", "Melting"] })", "ModeBScene", "Melting"},
      {"ice cream that includes itself", TARGET, R"({ "template": "Prefabs/TargetPoint" })", "ModeBScene",
       "TargetPoint"},
      {"ice cream without its picture", TARGET,
       R"({ "name": "TargetPoint", "image": { "picture": "images/no_such_icecream.svg" },
            "collider": { "shape": "box", "size": [0.2, 0.2] }, "components": ["TargetPoint"] })",
       "ModeBScene", "no_such_icecream"},
      {"ice cream that cannot be hit or missed", TARGET,
       R"({ "name": "TargetPoint", "components": ["TargetPoint"] })", "ModeBScene", "no collider"},
      {"a scene without objects", "scenes/Title.json", R"({ "name": "Title" })", "Title",
       "Title.json: no \"objects\" list"},
      {"a scene of unknown keys only", "scenes/Title.json", R"({ "nmae": "Title", "objcts": [] })", "Title",
       "Title.json: unknown key \"nmae\""},
      {"an unknown key beside a template names the scene", "scenes/Title.json",
       R"({ "name": "Title", "objects": [ { "template": "Prefabs/UI/MenuButton", "colour": "red" } ] })",
       "Title", "Title.json: object 'Prefabs/UI/MenuButton': unknown key \"colour\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlay overlay({{c.file, c.bytes}});
    testing::GameHarness game(overlay.Options());
    // The clock starts once the harness is built, so only the load itself is timed.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(game.LoadScene(c.scene));
    // Linear costs: seconds even in a sanitizer build, where a cost growing with the square of the
    // nesting took minutes.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    const std::string& error = game.Engine().LastError();
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(DamagedContentTest, EveryStageOnADamagedChartEnds) {
  struct Case {
    const char* what;
    std::string chart;
    // How many judgement windows the piece should end up with, compared with the size of its
    // zones.
    int windows;
    const char* says = nullptr;  // a line the game logs
    // Most rows replace the chart of piece 0; a row that names another file puts its `chart` text
    // there instead.
    std::string file = "JustPoint/Music_0.txt";
  };
  std::ifstream shipped(std::string(ZOLVANI_ASSETS_DIR) + "/Music/Music_0.json");
  // The extra parentheses around the first argument keep this from being read as the declaration
  // of a function.
  std::string noChart((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // 14 is the length of "musicNo": "0" with its quotes. Piece 0 then asks for chart 77, which does
  // not exist. If the shipped text ever changes, find returns npos and replace throws, so the test
  // cannot go on with an undamaged file.
  noChart.replace(noChart.find("\"musicNo\": \"0\""), 14, "\"musicNo\": \"77\"");
  // The counts tell a dropped entry from a costlier one: -2 costs only itself and leaves 2
  // windows, while "five" and nan each cost a valid time as well. A repeated time counts once, so
  // 5, 3, 3, 4 gives 3. The byte-order mark is a literal of its own because the 3 after \xBF would
  // otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"one time per line", "3.0\n4.0\r\n5.0\n", 3},
      {"a stray word", "3.0,4.0\nfive\n6.0", 2, "\"five\" is not a time"},
      {"no chart at all", noChart, 0, "JustPoint/Music_77: no chart", "Music/Music_0.json"},
      {"negative time", "-2,3.0,4.0", 2},
      {"a time far past the end", "3.0,1e38", 1},
      {"not a number", "3.0,nan,4.0", 1},
      {"infinity", "inf", 0},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "3.0,4.0",
       2},
      {"unsorted with repeats", "5.0,3.0,3.0,4.0", 3},
      {"empty", "", 0},
      {"invalid UTF-8", "\xC3\x28", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlay overlay({{c.file, c.chart}});
    testing::GameHarness game(overlay.Options());
    // The settings are shared and outlast a harness, so they are set for each case, before the
    // load, to the piece whose files are overlaid.
    SettingsData::Entity().selectedMusicNo = 0;
    SettingsData::Entity().selectedQuizType = 1;
    ASSERT_TRUE(game.LoadScene(GameManager::SCENE_NAME)) << game.Engine().LastError();
    game.Step();
    auto* gm = game.Engine().FindComponent<GameManager>();
    ASSERT_TRUE(gm);
    auto* piece = game.Engine().FindComponent<Music>();
    ASSERT_TRUE(piece);
    EXPECT_EQ(static_cast<int>(piece->zones.size()), c.windows);
    for (const std::string& line : game.Device().errors)
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    if (c.says) {
      size_t lines = 0;
      for (const std::string& line : game.Device().errors) lines += line.find(c.says) != std::string::npos;
      // Exactly one line: the problem has to be reported, but not again for each frame or entry.
      EXPECT_EQ(lines, 1u) << c.says;
    }
    // Nobody presses: every ice cream is missed, and the stage ends well within the piece.
    for (int frame = 0; frame < 60 * 90 && gm->GetGameStatus() != AbstractGameManager::GAME_STATUS::RESULT;
         ++frame)
      game.Step();
    // The loop also ends after 60 * 90 = 5400 frames, so the status is checked again here. Charts
    // without a single window must reach the result too.
    EXPECT_EQ(gm->GetGameStatus(), AbstractGameManager::GAME_STATUS::RESULT) << "the stage never ended";
  }
}

}  // namespace
}  // namespace zolvani
