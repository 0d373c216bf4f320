#include "app/StartOptions.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/PathAutoplay.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Ads.h"
#include "engine/Engine.h"
#include "engine/Review.h"
#include "engine/Share.h"
#include "platform/Browser.h"
#include "platform/DesktopReviewService.h"
#include "platform/DesktopShareService.h"
#include "platform/HouseAds.h"
#include "platform/WebShareService.h"
#include "rhythm/Autoplay.h"
#include "rhythm/GameManager.h"

namespace zolvani {

namespace {

// The desktop's stand-ins for the phone's ad network, store review and share sheet.
void InstallDesktopServices() {
  auto japanese = [] { return SettingsData::Entity().isJapanese; };
  platform::HouseAds::Options ads;
  ads.japanese = japanese;
  engine::AdNetwork::SetCurrent(SettingsData::Entity().houseAds ? std::make_unique<platform::HouseAds>(ads)
                                                                : nullptr);
  engine::ReviewService::SetCurrent(std::make_unique<platform::DesktopReviewService>());
  if (platform::IN_BROWSER)
    engine::ShareService::SetCurrent(std::make_unique<platform::WebShareService>(japanese));
  else
    engine::ShareService::SetCurrent(std::make_unique<platform::DesktopShareService>(japanese));
}

}  // namespace

std::function<bool()> ApplyStartOptions(engine::Engine& engine, AppOptions& options, bool& failed) {
  if (!options.language.empty()) {
    // Stored as the settings screen stores it, so the title applies it and later runs keep it.
    const bool japanese = options.language == "ja";
    engine.Prefs().SetInt(PrefsKeys::LANGUAGE, japanese ? 1 : 0);
    SettingsData::Entity().isJapanese = japanese;  // for a first scene other than the title
  }
  InstallDesktopServices();
  SettingsData::Entity().progressKept = platform::StorageKept();
  if (!options.autoplay) {
    // `--scene ModeBScene --music 3 --quiz-type 2` starts that stage, as music select would.
    auto& settings = SettingsData::Entity();
    if (options.music >= 0) settings.selectedMusicNo = options.music;
    if (options.quizType >= 1) settings.selectedQuizType = options.quizType;
    return {};
  }
  if (options.fromTitle) {
    PathAutoplay::Options path;
    path.music = options.music;
    path.quizType = options.quizType;
    path.accuracy = options.accuracy;
    // In a page the round's end hands the game to the player (the page has no run to end).
    path.oneRound = (options.headless || platform::IN_BROWSER) && options.frames == 0;
    path.print = [](const std::string& line) { std::cout << line << std::endl; };
    path.warn = [](const std::string& line) { std::cerr << "zolvani: " << line << std::endl; };
    auto driver = std::make_shared<PathAutoplay>(path);
    return [driver, &failed] {
      if (driver->AfterFrame()) return true;
      failed = driver->Failed();
      return false;
    };
  }
  Autoplay::Options play;
  play.music = options.music;
  play.quizType = options.quizType;
  play.accuracy = options.accuracy;
  // Headless without a frame limit: one stage, then the run ends; otherwise it plays on.
  play.oneStage = (options.headless || platform::IN_BROWSER) && options.frames == 0;
  play.print = [](const std::string& line) { std::cout << line << std::endl; };
  auto driver = std::make_shared<Autoplay>(play);
  driver->Prepare();
  options.scene = GameManager::SCENE_NAME;
  return [driver] { return driver->AfterFrame(); };
}

}  // namespace zolvani
