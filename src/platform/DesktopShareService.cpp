#include "platform/DesktopShareService.h"

#include "engine/Engine.h"
#include "platform/PlatformTexts.h"

namespace platform {

void DesktopShareService::Share(const std::string& text, const std::string& url,
                                const std::string& imagePath) {
  auto& eng = engine::Engine::Get();
  eng.GetDevice().SetClipboard(url.empty() ? text : text + "\n" + url);
  if (notice) eng.Destroy(*notice);
  notice = engine::Handle();
  engine::Object* shown = eng.Instantiate(TEMPLATE, {0, 0, 0});
  if (!shown) return;  // logged; the text is on the clipboard all the same
  PlatformTexts::Load().Fill(*shown, japanese && japanese(), 0, {{"picture", imagePath}});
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
