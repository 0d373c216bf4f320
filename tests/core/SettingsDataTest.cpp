/*
 * Checks how the SettingsData entity comes out of MyScriptable/SettingsData.json: the language
 * choice, the shipped values, the music order and the refusal of a missing or malformed resource.
 * Tests that need other settings take the shipped JSON, change a field and hand the text to a
 * SettingsWorld, which writes it to a temporary asset folder and starts an engine on it. The
 * entity is one shared instance, so SettingsWorld resets it on construction and again on
 * destruction. Its file and asset root must be in place before the first Entity() call, because
 * that call reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameHarness.h"
#include "core/FatalError.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "platform/HeadlessDevice.h"

namespace zolvani {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty string here, not an error; json::parse then throws
// on it in ShippedSettings.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json ShippedSettings() {
  return json::parse(ReadFile(std::string(ZOLVANI_ASSETS_DIR) + "/MyScriptable/SettingsData.json"));
}

// A bare engine whose only asset folder holds the given settings text (or none at all).
class SettingsWorld {
 public:
  // With a null settingsText no file is written, so the asset folder stays empty and the resource
  // is missing.
  SettingsWorld(const std::string* settingsText, const std::string& language) {
    if (settingsText) {
      std::filesystem::create_directories(assets.Path() + "/MyScriptable");
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the engine can look for it.
      std::ofstream(assets.Path() + "/MyScriptable/SettingsData.json", std::ios::binary) << *settingsText;
    }
    auto dev = std::make_unique<platform::HeadlessDevice>(data.Path(), language);
    // Taken before the move, which leaves dev empty. The tests read the reported errors through
    // this pointer, so it may be used only while eng lives.
    device = dev.get();
    eng = std::make_unique<engine::Engine>(std::move(dev));
    eng->GetResources().AddRoot(assets.Path());
    // Drops an entity left by an earlier world, so that the next Entity() call reads this world's
    // file.
    SettingsData::ResetForTests();
  }
  ~SettingsWorld() { SettingsData::ResetForTests(); }

  // Members are destroyed in reverse order: the engine goes first, while both of its folders still
  // exist.
  testing::TempDir assets, data;
  platform::HeadlessDevice* device = nullptr;
  std::unique_ptr<engine::Engine> eng;
};

TEST(SettingsData, LanguageAtFirstAccessFollowsSystemUnlessForcedEnglish) {
  struct Case {
    const char* system;
    bool forceEnglish;
    bool japanese;
  };
  // A region suffix still counts as Japanese, and forceEnglish wins over the system language.
  const Case cases[] = {
      {"ja", false, true}, {"ja-JP", false, true}, {"en", false, false},
      {"ja", true, false}, {"en", true, false},    {"jv", false, false},  // Javanese is not Japanese
  };
  for (const Case& c : cases) {
    json j = ShippedSettings();
    j["forceEnglish"] = c.forceEnglish;
    const std::string text = j.dump();
    // Each case needs its own world, since the language is settled at the first access and would
    // otherwise carry over.
    SettingsWorld world(&text, c.system);
    EXPECT_EQ(SettingsData::Entity().isJapanese, c.japanese)
        << c.system << " forceEnglish=" << c.forceEnglish;
  }
}

TEST(SettingsData, ShippedResourceGivesAPlayableFirstStart) {
  testing::GameHarness game;
  SettingsData& s = SettingsData::Entity();
  EXPECT_EQ(s.musicOrder, (std::vector<int>{0, 9, 1, 7, 5, 2, 6, 3, 8, 11, 13, 10, 12, 4}));
  EXPECT_EQ(SettingsData::INIT_UNLOCK_MUSIC_NUM, 1);
  // Music select opens on the selected piece, so it must be unlocked from the first start.
  const auto unlocked =
      std::vector<int>(s.musicOrder.begin(), s.musicOrder.begin() + SettingsData::INIT_UNLOCK_MUSIC_NUM);
  // With one piece unlocked the slice is {0}, so the shipped selection has to be 0.
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), s.selectedMusicNo), unlocked.end());
  EXPECT_GE(s.selectedQuizType, 1);
  EXPECT_LE(s.selectedQuizType, 4);
  EXPECT_EQ(s.version, ZOLVANI_VERSION);  // the settings screen must not show a stale version
  EXPECT_LT(s.background_endPosition, s.background_startPosition);
  EXPECT_FALSE(s.androidStoreUrl.empty());
  EXPECT_FALSE(s.iosStoreUrl.empty());
  EXPECT_FALSE(s.privacyPolicyUrl.empty());
  EXPECT_FALSE(s.otherAppsUrl.empty());
}

TEST(SettingsData, OneInstanceKeepsWhatScenesLeaveInIt) {
  testing::GameHarness game;
  SettingsData& first = SettingsData::Entity();
  first.selectedQuizType = 4;
  first.nextSceneName = "Loading";
  SettingsData& again = SettingsData::Entity();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.selectedQuizType, 4);
  EXPECT_EQ(again.nextSceneName, "Loading");
}

TEST(SettingsData, MusicOrderFromTheResourceReplacesTheDefault) {
  json j = ShippedSettings();
  j["musicOrder"] = {3, 0, 1};
  // The selection is moved along with the list, so that it names a piece the new order holds; it
  // goes back to 0 below for the default order.
  j["selectedMusicNo"] = 3;
  std::string text = j.dump();
  {
    // The inner block ends this world before the second is built, so the two never share the
    // entity.
    SettingsWorld world(&text, "en");
    EXPECT_EQ(SettingsData::Entity().musicOrder, (std::vector<int>{3, 0, 1}));
  }
  j.erase("musicOrder");
  j["selectedMusicNo"] = 0;
  text = j.dump();
  SettingsWorld world(&text, "en");
  // The key is gone from the file, so these 14 pieces come from the default.
  EXPECT_EQ(SettingsData::Entity().musicOrder.size(), 14u);
}

TEST(SettingsData, MissingResourceStopsWithTheMessageEveryTime) {
  SettingsWorld world(nullptr, "ja");
  // The second attempt shows that the first failure leaves no half-built entity behind for a later
  // call to return.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SettingsData::Entity();
      FAIL() << "an empty entity was handed out";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "MyScriptable/SettingsData not found");
    }
  }
  ASSERT_FALSE(world.device->errors.empty());
  EXPECT_EQ(world.device->errors.front(), "MyScriptable/SettingsData not found");
}

TEST(SettingsData, MalformedResourceNamesTheField) {
  struct Case {
    const char* field;  // to change, or to remove when value is null
    json value;
    const char* named;  // must appear in the message
  };
  // Covers wrong types, missing keys and values out of range. For example, 4294967296 is 2^32 and
  // does not fit in 32 bits, and piece 14 lies past the last one, 13. A music order may also not
  // be empty, repeat a piece or hold a fraction.
  const std::vector<Case> cases = {
      {"BGMVolume", "loud", "BGMVolume"},
      {"BGMVolume", 1.5, "BGMVolume"},
      {"SEVolume", nullptr, "SEVolume"},
      {"forceEnglish", 1, "forceEnglish"},
      {"isVibrationEnable", "true", "isVibrationEnable"},
      {"NumOfMusic", 14.5, "NumOfMusic"},
      {"selectedQuizType", 5, "selectedQuizType"},
      {"selectedMusicNo", 99, "selectedMusicNo"},
      {"interstitialPoint", 4294967296LL, "interstitialPoint"},
      {"version", 1, "version"},
      {"nextSceneName", nullptr, "nextSceneName"},
      {"background_speed", "fast", "background_speed"},
      {"musicOrder", "0,9,1", "musicOrder"},
      {"musicOrder", json::array(), "musicOrder"},
      {"musicOrder", {0, "9"}, "musicOrder"},
      {"musicOrder", {0, 14}, "musicOrder"},
      {"musicOrder", {0, 9, 0}, "musicOrder"},
      {"musicOrder", {0, 1.5}, "musicOrder"},
      {"houseAds", "yes", "houseAds"},
      {"privacyPolicyUrl", 3, "privacyPolicyUrl"},
  };
  for (const Case& c : cases) {
    json j = ShippedSettings();
    // Null marks a removal, so a field that is present but holds a JSON null is not tried here.
    if (c.value.is_null())
      j.erase(c.field);
    else
      j[c.field] = c.value;
    const std::string text = j.dump();
    SettingsWorld world(&text, "ja");
    try {
      SettingsData::Entity();
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
      ADD_FAILURE() << c.field << " = " << c.value.dump() << " was accepted";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      // The device is new for each case, so this counts one report per failure, with the same text
      // as the exception.
      ASSERT_EQ(world.device->errors.size(), 1u);
      EXPECT_EQ(world.device->errors[0], e.what());
    }
  }
}

TEST(SettingsData, ResourceThatIsNotAJsonObjectIsRefused) {
  // Nothing at all, an object cut off, valid JSON of another kind, and a UTF-8 byte order mark
  // without its last byte.
  for (const char* text : {"", "{\"forceEnglish\": false,", "[1, 2]", "\xEF\xBB"}) {
    const std::string resource = text;
    SettingsWorld world(&resource, "ja");
    EXPECT_THROW(SettingsData::Entity(), FatalError) << text;
  }
}

}  // namespace
}  // namespace zolvani
