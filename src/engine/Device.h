#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {

// The device services the game needs, implemented by the platform (SDL2 or headless).
class Device {
 public:
  virtual ~Device() = default;
  virtual void Vibrate() {}
  // The preferred system language as a lower-case code ("ja", "en", ...).
  virtual std::string SystemLanguage() { return "en"; }
  virtual Vec2 ScreenSize() { return {DESIGN_WIDTH, DESIGN_HEIGHT}; }  // window pixels
  virtual Vec2 ScreenResolution() { return ScreenSize(); }
  // Asks for a rendering resolution (a phone renders at it and scales up). ScreenResolution reports
  // what was asked; a device may keep drawing at its own pixels.
  virtual void SetResolution(int /*width*/, int /*height*/, bool /*fullScreen*/) {}
  // The part of the window the design area is drawn in (letterboxed), in window pixels: x, y, w, h.
  virtual Rect CameraViewport() { return {DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2, DESIGN_WIDTH, DESIGN_HEIGHT}; }
  virtual float OrthographicSize() { return ORTHOGRAPHIC_SIZE; }
  // Asks for a PNG of the next presented frame; `done` is called (on the main thread) with success.
  virtual void CaptureScreenshot(const std::string& /*path*/, std::function<void(bool)> done) {
    if (done) done(false);
  }
  virtual std::string DataFolder() = 0;
  virtual bool FileExists(const std::string& path);
  virtual bool DeleteFile(const std::string& path);
  virtual bool OpenUrl(const std::string&) { return false; }
  virtual void SetMultiTouch(bool) {}
  // Hands a file the game has written to the player as a download (where files in the data folder are
  // out of the player's reach, as in a browser); false where the file simply stays where it is.
  virtual bool OfferDownload(const std::string& /*path*/) { return false; }
  // False when the text could not be put on the clipboard.
  virtual bool SetClipboard(const std::string&) { return false; }
  virtual std::string Clipboard() { return ""; }
  virtual void LogError(const std::string& message);
  virtual void Log(const std::string& message);
};

}  // namespace engine
