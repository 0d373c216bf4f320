#include "platform/WebShareService.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// clang-format off
// 0 the share sheet, 1 copied, 2 neither (or no page that shares).
EM_JS(int, zolvani_page_share, (const char* text, const char* url, const char* picture), {
  if (typeof zolvaniPage === "undefined" || typeof zolvaniPage.share !== "function") return 2;
  try {
    const how = zolvaniPage.share(UTF8ToString(text), UTF8ToString(url), UTF8ToString(picture));
    return how === "sheet" ? 0 : how === "copied" ? 1 : 2;
  } catch (e) {
    return 2;
  }
});
// clang-format on
#endif

WebShareService::Outcome WebShareService::PageShare(const std::string& text, const std::string& url,
                                                    const std::string& imagePath) {
#ifdef __EMSCRIPTEN__
  switch (zolvani_page_share(text.c_str(), url.c_str(), imagePath.c_str())) {
    case 0:
      return Outcome::SHEET;
    case 1:
      return Outcome::COPIED;
    default:
      return Outcome::FAILED;
  }
#else
  (void)text;
  (void)url;
  (void)imagePath;
  return Outcome::FAILED;
#endif
}

WebShareService::WebShareService(std::function<bool()> japanese, Send send)
    : DesktopShareService(std::move(japanese)), send(send ? std::move(send) : Send(PageShare)) {}

void WebShareService::Share(const std::string& text, const std::string& url, const std::string& imagePath) {
  const Outcome how = send(text, url, imagePath);
  // The picture's path means nothing to a player in a browser: the sheet attaches it where it can.
  ShowNotice(how == Outcome::SHEET ? SHEET_STEM : how == Outcome::COPIED ? COPIED_STEM : NOT_COPIED_STEM, "");
}

}  // namespace platform
