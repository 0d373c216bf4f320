#include "platform/DesktopShareService.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/PlatformTexts.h"

namespace platform {

void DesktopShareService::Share(const std::string& text, const std::string& url,
                                const std::string& imagePath) {
  const bool copied = engine::Engine::Get().GetDevice().SetClipboard(url.empty() ? text : text + "\n" + url);
  // Never claim a copy that did not happen: the player would paste something else.
  ShowNotice(copied ? NOTICE_LABEL : FAILED_STEM, imagePath);
}

void DesktopShareService::ShowNotice(const std::string& stem, const std::string& imagePath) {
  auto& eng = engine::Engine::Get();
  if (notice) eng.Destroy(*notice);
  notice = engine::Handle();
  engine::Object* shown = eng.Instantiate(TEMPLATE, {0, 0, 0});
  if (!shown) return;  // logged; what was shared is shared all the same
  const PlatformTexts texts = PlatformTexts::Load();
  const bool jp = japanese && japanese();
  const std::map<std::string, std::string> values = {{"picture", imagePath}};
  texts.Fill(*shown, jp, 0, values);
  if (stem != NOTICE_LABEL) {
    if (engine::Object* label = shown->FindDescendant(NOTICE_LABEL))
      if (auto* t = label->GetComponent<engine::Text>()) t->text = texts.Get(stem, jp, values);
  }
  notice = shown->GetHandle();
  engine::Handle h = notice;
  eng.Delay(
      NOTICE_SECONDS,
      [h] {
        if (h) engine::Engine::Get().Destroy(*h);
      },
      shown);
}

}  // namespace platform
