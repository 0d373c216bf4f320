#pragma once
#include <functional>
#include <string>

#include "engine/Share.h"

namespace platform {

// Sharing on a desktop: the text goes to the clipboard and a short notice says so and where the
// picture was saved, for the player to attach it themselves. When the clipboard refuses the text,
// the notice says that instead of claiming it was copied.
class DesktopShareService : public engine::ShareService {
 public:
  static constexpr float NOTICE_SECONDS = 4.0f;
  explicit DesktopShareService(std::function<bool()> japanese = {}) : japanese(std::move(japanese)) {}
  void Share(const std::string& text, const std::string& url, const std::string& imagePath) override;
  // What the notice says: the text is on the clipboard (or, when `copied` is false, that it could
  // not be put there) and where the picture is.
  static std::string NoticeText(const std::string& imagePath, bool japanese, bool copied = true);

 private:
  std::function<bool()> japanese;
};

}  // namespace platform
