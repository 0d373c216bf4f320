#include "social/RegisterSocial.h"

#include <stdexcept>

#include "engine/Registry.h"
#include "social/AdBanner.h"
#include "social/AdInterstitial.h"

namespace zolvani {

namespace {

std::unique_ptr<engine::Component> MakeInterstitial(const nlohmann::json& props) {
  auto ad = std::make_unique<AdInterstitial>();
  if (auto it = props.find("closeTimeout"); it != props.end()) {
    if (!it->is_number() || it->get<float>() <= 0)
      throw std::runtime_error("\"closeTimeout\" must be a number of seconds above 0");
    ad->closeTimeout = it->get<float>();
  }
  return ad;
}

}  // namespace

void RegisterSocial(engine::Registry& registry) {
  registry.RegisterComponent<AdBanner>("AdBanner");
  registry.RegisterComponent("AdInterstitial", MakeInterstitial);
}

}  // namespace zolvani
