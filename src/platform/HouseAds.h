#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/Ads.h"
#include "engine/Object.h"

namespace platform {

// The desktop's ad network: "house" adverts of our own. A banner across the top and a full-screen
// card with a chemistry fact and a close button, built from the templates Prefabs/HouseAdBanner and
// Prefabs/HouseAdInterstitial with the texts of text/platform (the facts taken in turn). As with a
// real network, loading takes a moment and every event is raised on a worker thread of its own.
class HouseAds : public engine::AdNetwork {
 public:
  struct Options {
    float loadSeconds = 0.4f;        // how long "fetching" an advert takes
    std::function<bool()> japanese;  // the language of the adverts' texts; English when empty
  };
  class Worker;
  // What the network's adverts share, on the main thread: how many cards were shown, the last one's
  // close, and the templates that could not be built (said once, not at every showing).
  struct Cards {
    size_t shown = 0;
    engine::Handle close;
    std::set<std::string> broken;
  };

  HouseAds();
  explicit HouseAds(Options options);
  ~HouseAds() override;

  void Initialize(std::function<void()> done) override;
  engine::AdSize AnchoredAdaptiveBannerSize(int width) override;
  std::unique_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::AdSize size,
                                                   engine::AdPosition position) override;
  std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;

  engine::Object* ShownCloseControl() override;

  std::thread::id WorkerThread() const;

 private:
  Options options;
  std::shared_ptr<Worker> worker;
  std::shared_ptr<Cards> cards;
};

}  // namespace platform
