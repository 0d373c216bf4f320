#include "social/RegisterSocial.h"

#include <stdexcept>

#include "engine/Properties.h"
#include "engine/Registry.h"
#include "social/AdBanner.h"
#include "social/AdInterstitial.h"

namespace zolvani {

namespace {

std::unique_ptr<engine::Component> MakeInterstitial(const nlohmann::json& props) {
  engine::Properties p(props);
  p.OnlyKeys({"type", "closeTimeout"});
  auto ad = std::make_unique<AdInterstitial>();
  ad->closeTimeout = p.NumberAbove("closeTimeout", ad->closeTimeout, 0);
  return ad;
}

}  // namespace

void RegisterSocial(engine::Registry& registry) {
  registry.RegisterComponent<AdBanner>("AdBanner");
  registry.RegisterComponent("AdInterstitial", MakeInterstitial);
}

}  // namespace zolvani
