#include "social/RegisterSocial.h"

#include "engine/Registry.h"
#include "social/AdBanner.h"
#include "social/AdInterstitial.h"

namespace zolvani {

void RegisterSocial(engine::Registry& registry) {
  registry.RegisterComponent<AdBanner>("AdBanner");
  registry.RegisterComponent<AdInterstitial>("AdInterstitial");
}

}  // namespace zolvani
