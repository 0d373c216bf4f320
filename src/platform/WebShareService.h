#pragma once
#include <functional>
#include <string>

#include "platform/DesktopShareService.h"

namespace platform {

// Sharing in a browser: the page opens the browser's share sheet where there is one (with the picture
// when the sheet takes files), else puts the text on the clipboard; the notice says which happened.
class WebShareService : public DesktopShareService {
 public:
  enum class Outcome { SHEET, COPIED, FAILED };
  using Send =
      std::function<Outcome(const std::string& text, const std::string& url, const std::string& imagePath)>;
  static constexpr const char* SHEET_STEM = "ShareNoticeSheetText";
  static constexpr const char* COPIED_STEM = "ShareNoticeCopiedText";
  static constexpr const char* NOT_COPIED_STEM = "ShareNoticeNotCopiedText";

  // `send` hands the share to the page; the default is the page's own (on the desktop it fails).
  explicit WebShareService(std::function<bool()> japanese = {}, Send send = {});
  void Share(const std::string& text, const std::string& url, const std::string& imagePath) override;

  // The page's zolvaniPage.share(); FAILED where there is no page.
  static Outcome PageShare(const std::string& text, const std::string& url, const std::string& imagePath);

 private:
  Send send;
};

}  // namespace platform
