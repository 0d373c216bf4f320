#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zolvani {

// The one settings entity: configuration from the resource "MyScriptable/SettingsData" plus the
// state that scenes hand to each other during a run. Reached only through Entity(); never written
// back to its resource (durable state goes to the preferences store, see PrefsKeys.h).
class SettingsData {
 public:
  static constexpr const char* PATH = "MyScriptable/SettingsData";
  static constexpr const char* NOT_FOUND_MESSAGE = "MyScriptable/SettingsData not found";
  // How many leading pieces of musicOrder are unlocked from the first start.
  static constexpr int INIT_UNLOCK_MUSIC_NUM = 1;

  // The first call loads the resource through the running engine, applies the language rule and
  // keeps the instance for the run. A missing or malformed resource logs the reason and throws
  // FatalError; the entity is then still unset, so no one ever works on an empty one.
  static SettingsData& Entity();
  // Drops the instance so that the next Entity() loads afresh (tests, and an engine restart).
  static void ResetForTests();

  // Builds an entity from the resource's JSON text without touching the engine or the language
  // rule; throws FatalError naming the field when the text is malformed.
  static SettingsData FromJson(const std::string& text);

  bool isJapanese = false;
  bool forceEnglish = false;
  std::string version;
  int NumOfMusic = 14;
  float BGMVolume = 0.5f;
  float SEVolume = 0.5f;
  bool isVibrationEnable = true;
  // Milliseconds the stage takes off a press's time before judging it (the calibration screen's).
  int timingOffsetMs = 0;
  int selectedMusicNo = 0;
  int selectedQuizType = 1;
  std::string nextSceneName;
  int interstitialPoint = 0;
  float background_speed = 0;
  float background_startPosition = 0;
  float background_endPosition = 0;
  std::vector<int> musicOrder{0, 9, 1, 7, 5, 2, 6, 3, 8, 11, 13, 10, 12, 4};
  // False where nothing outlives the run (a browser that refused its storage): the title says so.
  bool progressKept = true;

  // Build settings of the deployment.
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string androidStoreUrl;
  std::string iosStoreUrl;
  // The share text names the iOS store page of the Japanese or the US store, by language.
  std::string iosStoreUrlJp;
  std::string iosStoreUrlUs;
  std::string otherAppsUrl;
  std::string privacyPolicyUrl;
  bool houseAds = true;  // the desktop's own adverts; false shows none

 private:
  static std::unique_ptr<SettingsData>& Instance();
};

}  // namespace zolvani
