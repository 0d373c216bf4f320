#include "platform/DesktopShareService.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/PlatformTexts.h"

namespace platform {

std::string DesktopShareService::FailedNotice(const PlatformTexts& texts, bool japanese,
                                              const std::string& imagePath) {
  std::string text = texts.Get(FAILED_STEM, japanese);
  const std::string key = "{picture}";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + imagePath.size()))
    text.replace(at, key.size(), imagePath);
  return text;
}

void DesktopShareService::Share(const std::string& text, const std::string& url,
                                const std::string& imagePath) {
  auto& eng = engine::Engine::Get();
  const bool copied = eng.GetDevice().SetClipboard(url.empty() ? text : text + "\n" + url);
  if (notice) eng.Destroy(*notice);
  notice = engine::Handle();
  engine::Object* shown = eng.Instantiate(TEMPLATE, {0, 0, 0});
  if (!shown) return;  // logged; the text is on the clipboard all the same
  const PlatformTexts texts = PlatformTexts::Load();
  const bool jp = japanese && japanese();
  texts.Fill(*shown, jp, 0, {{"picture", imagePath}});
  if (!copied) {
    // Never claim a copy that did not happen: the player would paste something else.
    if (engine::Object* label = shown->FindDescendant(NOTICE_LABEL))
      if (auto* t = label->GetComponent<engine::Text>()) t->text = FailedNotice(texts, jp, imagePath);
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
