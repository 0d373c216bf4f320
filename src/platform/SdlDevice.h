#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Services.h"
#include "platform/Screenshots.h"
#include "platform/SdlInput.h"
#include "platform/Viewport.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

// The device services on a desktop with SDL: the window's size and letterbox, the preferred system
// language, screenshots of the next drawn frame, the data folder, the browser, the clipboard, and
// vibration as a rumble of a connected game controller (nothing when there is none).
class SdlDevice : public engine::Device {
 public:
  SdlDevice(SDL_Window* window, std::string dataFolder, SdlInput& input, Screenshots& screenshots);
  ~SdlDevice() override;

  void Vibrate() override;
  std::string SystemLanguage() override { return PreferredLanguage(); }
  engine::Vec2 ScreenSize() override;
  engine::Rect CameraViewport() override;
  engine::Vec2 ScreenResolution() override { return resolution.x > 0 ? resolution : ScreenSize(); }
  // Noted only: the window keeps the size (and full screen) the player chose, and frames are drawn
  // at the window's own pixels so that text stays sharp.
  void SetResolution(int width, int height, bool) override {
    resolution = {static_cast<float>(width), static_cast<float>(height)};
  }
  void CaptureScreenshot(const std::string& path, std::function<void(bool)> done) override;
  std::string DataFolder() override { return dataFolder; }
  bool OpenUrl(const std::string& url) override;
  void SetMultiTouch(bool on) override { input.SetMultiTouch(on); }
  bool SetClipboard(const std::string& text) override;
  std::string Clipboard() override;
  // In a browser the data folder is out of the player's reach: the page hands the file over as a
  // download. On a desktop the file simply stays where it was written.
  bool OfferDownload(const std::string& path) override;

  // Game controllers come and go while the game runs.
  void HandleEvent(const SDL_Event& event);
  // The platform's per-user data folder for the game (created), or "" when there is none.
  static std::string DefaultDataFolder();
  // The preferred language of a locale list as SDL gives it ("ja_JP" -> "ja"); "en" when empty.
  static std::string LanguageOf(const std::string& locale);
  // The user's first preferred language ("en" when the system names none).
  static std::string PreferredLanguage();

 private:
  struct Close {
    void operator()(_SDL_GameController* c) const;
  };
  SDL_Window* window;  // the app's, which outlives the device
  std::string dataFolder;
  SdlInput& input;
  Screenshots& screenshots;
  std::vector<std::unique_ptr<_SDL_GameController, Close>> controllers;
  engine::Vec2 resolution{};
};

}  // namespace platform
