#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Share.h"

namespace platform {

// Sharing on a desktop: the text goes to the clipboard and a short notice (the template
// Prefabs/ShareNotice, its text from text/platform) says so and where the picture was saved, for the
// player to attach it themselves. When the clipboard refuses the text, the notice says so instead.
class DesktopShareService : public engine::ShareService {
 public:
  static constexpr float NOTICE_SECONDS = 4.0f;
  static constexpr const char* TEMPLATE = "Prefabs/ShareNotice";
  static constexpr const char* NOTICE_LABEL = "ShareNoticeText";
  static constexpr const char* FAILED_STEM = "ShareNoticeFailedText";
  explicit DesktopShareService(std::function<bool()> japanese = {}) : japanese(std::move(japanese)) {}
  void Share(const std::string& text, const std::string& url, const std::string& imagePath) override;

 protected:
  // Shows the notice, in place of the one on show, for NOTICE_SECONDS: its label says the entry
  // `stem` of text/platform, "{picture}" in it being `imagePath`.
  void ShowNotice(const std::string& stem, const std::string& imagePath);

 private:
  std::function<bool()> japanese;
  engine::Handle notice;  // the one on show, if any
};

}  // namespace platform
