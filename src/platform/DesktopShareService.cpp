#include "platform/DesktopShareService.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace platform {

std::string DesktopShareService::NoticeText(const std::string& imagePath, bool jp, bool copied) {
  if (!copied) {
    if (jp) return "クリップボードに書き込めへんかった…\n画像: " + imagePath;
    return "Could not put the share text on the clipboard.\nPicture: " + imagePath;
  }
  if (jp) return "シェアする文をコピーしたで！\n画像: " + imagePath;
  return "Share text copied to the clipboard.\nPicture: " + imagePath;
}

void DesktopShareService::Share(const std::string& text, const std::string& url,
                                const std::string& imagePath) {
  auto& eng = engine::Engine::Get();
  const bool copied = eng.GetDevice().SetClipboard(url.empty() ? text : text + "\n" + url);
  if (engine::Object* old = eng.Find("ShareNotice")) eng.Destroy(*old);
  engine::Object& notice = eng.CreateObject("ShareNotice");
  notice.MakeUi(engine::RectTransform{engine::Anchor::BOTTOM, {640, 150}});
  notice.SetLocalPosition({0, 130, 0});
  auto& plate = eng.AddComponent<engine::Image>(notice);
  plate.picture = "images/notice.svg";
  plate.raycastTarget = false;
  engine::Object& label = eng.CreateObject("ShareNoticeText", &notice);
  label.MakeUi(engine::RectTransform{engine::Anchor::STRETCH, {-40, -24}});
  auto& t = eng.AddComponent<engine::Text>(label);
  t.text = NoticeText(imagePath, japanese && japanese(), copied);
  t.fontSize = 26;
  t.color = {255, 255, 255, 255};
  t.shrinkToFit = true;
  engine::Handle h = notice.GetHandle();
  eng.Delay(
      NOTICE_SECONDS,
      [h] {
        if (h) engine::Engine::Get().Destroy(*h);
      },
      &notice);
}

}  // namespace platform
