#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/Ads.h"
#include "engine/Component.h"
#include "engine/Properties.h"

namespace engine {
class MainThreadQueue;
}

namespace zolvani {

// One full-screen advert per scene. When the player closes it, the scene named by SettingsData's
// nextSceneName is loaded. If it cannot be shown, or its close is never reported within
// `closeTimeout`, that scene is loaded all the same, so the player is never left stuck.
class AdInterstitial : public engine::Component {
 public:
  static constexpr float DEFAULT_CLOSE_TIMEOUT = 30.0f;

  const char* TypeName() const override { return "AdInterstitial"; }
  void Start() override;
  void OnDestroy() override;

  void RequestInterstitial();
  bool IsLoaded() const;
  void Show();

  void HandleOnAdLoaded() {}
  void HandleOnAdFailedToLoad(const std::string&) {}
  void HandleOnAdOpened() {}
  void HandleOnAdLeavingApplication() {}
  // May run on any thread: hands the scene change to the main thread.
  void HandleOnAdClosed();
  void HandleOnAdFailedToShow(const std::string&);

  std::string adUnitId;
  std::unique_ptr<engine::InterstitialAd> interstitial;
  bool showing = false;
  engine::Property<float> closeTimeout{this, "closeTimeout", DEFAULT_CLOSE_TIMEOUT,
                                       engine::Above(0)};  // unscaled seconds

  // The main thread's queue, taken by the latest interstitial to start (read by the network's thread).
  static std::atomic<engine::MainThreadQueue*> _context;

 private:
  // Loads the next scene, once, while this component still exists.
  static void MoveOn(const std::weak_ptr<bool>& alive);
  std::shared_ptr<bool> alive = std::make_shared<bool>(false);  // true once this one moved on
};

}  // namespace zolvani
