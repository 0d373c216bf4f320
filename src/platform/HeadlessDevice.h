#pragma once
#include <string>
#include <vector>

#include "engine/Services.h"
#include "platform/Screenshots.h"
#include "platform/Viewport.h"

namespace platform {

// The device of tests and tools: no window, no sound; records what the game asked of it.
class HeadlessDevice : public engine::Device {
 public:
  explicit HeadlessDevice(std::string dataFolder, std::string language = "ja")
      : dataFolder(std::move(dataFolder)), language(std::move(language)) {}
  std::string DataFolder() override { return dataFolder; }
  std::string SystemLanguage() override { return language; }
  void Vibrate() override { ++vibrations; }
  engine::Vec2 ScreenSize() override { return screenSize; }
  engine::Vec2 ScreenResolution() override { return resolution.x > 0 ? resolution : screenSize; }
  void SetResolution(int width, int height, bool fullScreen) override {
    resolution = {static_cast<float>(width), static_cast<float>(height)};
    resolutionFullScreen = fullScreen;
    ++resolutionChanges;
  }
  engine::Rect CameraViewport() override {
    Viewport v = Viewport::ForScene(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
    return {v.X() + v.Width() * 0.5f, v.Y() + v.Height() * 0.5f, v.Width(), v.Height()};
  }
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool SetClipboard(const std::string& text) override {
    if (!clipboardWorks) return false;
    clipboard = text;
    return true;
  }
  std::string Clipboard() override { return clipboard; }
  // Without a canvas (screenshots == nullptr) a capture fails at once, as there is no frame to take.
  void CaptureScreenshot(const std::string& path, std::function<void(bool)> done) override {
    capturedPaths.push_back(path);
    if (screenshots)
      screenshots->Request(path, std::move(done));
    else if (done)
      done(false);
  }
  void LogError(const std::string& message) override {
    errors.push_back(message);
    engine::Device::LogError(message);
  }

  std::string dataFolder;
  std::string language;
  engine::Vec2 screenSize{engine::DESIGN_WIDTH, engine::DESIGN_HEIGHT};  // the canvas, in pixels
  int vibrations = 0;
  std::vector<std::string> openedUrls;
  std::vector<std::string> errors;
  std::string clipboard;
  bool clipboardWorks = true;  // false: the clipboard refuses, as a desktop without one does
  engine::Vec2 resolution{};   // the last SetResolution, {0, 0} before any
  bool resolutionFullScreen = false;
  int resolutionChanges = 0;
  std::vector<std::string> capturedPaths;
  // Set by the headless app, which draws frames into an image and fulfils these after each one.
  Screenshots* screenshots = nullptr;
};

}  // namespace platform
