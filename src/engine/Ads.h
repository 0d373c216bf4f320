#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

// The ad network as the game sees it: a banner and a full-screen (interstitial) advert. A real
// network raises its events on threads of its own, so every handler must expect any thread.

struct AdRequest {};  // the game asks for nothing special

enum class AdPosition { TOP, BOTTOM };

struct AdSize {
  int width = 0;  // design pixels
  int height = 0;
};

struct AdEvents {
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& why)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeavingApplication;
  std::function<void(const std::string& why)> onAdFailedToShow;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Set the handlers before LoadAd; they are dropped by Destroy and never called after it returns.
  virtual void SetEvents(AdEvents events) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void SetEvents(AdEvents events) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the advert full screen; false when it cannot be shown at all (not loaded, destroyed).
  virtual bool Show() = 0;
  virtual void Destroy() = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  // The anchored adaptive banner size for the current orientation at the given width.
  virtual AdSize AnchoredAdaptiveBannerSize(int width) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // The control that closes the full-screen advert on show, for a player that plays by itself (the
  // demo) to press as a player would; nullptr when none is on show, or when the network draws its
  // adverts outside the scene. Main thread only.
  virtual Object* ShownCloseControl() { return nullptr; }
  // The same, asked of the network in use.
  static Object* CloseControlOnShow() { return Current() ? Current()->ShownCloseControl() : nullptr; }

  // The network in use, or nullptr when the build shows no adverts. Main thread only; the app sets
  // it after making the engine and clears it after the engine is gone.
  static AdNetwork* Current() { return Slot().get(); }
  static void SetCurrent(std::unique_ptr<AdNetwork> network) { Slot() = std::move(network); }

 private:
  static std::unique_ptr<AdNetwork>& Slot() {
    static std::unique_ptr<AdNetwork> slot;
    return slot;
  }
};

}  // namespace engine
