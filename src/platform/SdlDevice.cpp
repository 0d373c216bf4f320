/*
 * Answers the engine's device calls through SDL, and hands screenshot requests on to the shared
 * Screenshots object. Game controllers are opened at construction and on arrival events, and live
 * in one list that Vibrate walks. The screen size feeds the letterbox calculation behind the
 * camera viewport. Text that SDL allocates is copied into a std::string and released with
 * SDL_free.
 */
#include "platform/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// (No === here: the toolchain's macros split it into == =.)
EM_JS(int, zolvani_page_download, (const char* path), {
  if (typeof zolvaniPage != 'undefined' && typeof zolvaniPage.download == 'function')
    return zolvaniPage.download(UTF8ToString(path)) ? 1 : 0;
  return 0;
});
#endif

namespace platform {

bool SdlDevice::OfferDownload(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The page's script decides: this is true only when it defines a download function and that
  // function returns something truthy.
  return zolvani_page_download(path.c_str()) != 0;
#else
  (void)path;
  return false;
#endif
}

void SdlDevice::Close::operator()(_SDL_GameController* c) const {
  if (c) SDL_GameControllerClose(c);
}

SdlDevice::SdlDevice(SDL_Window* w, std::string folder, SdlInput& in, Screenshots& shots)
    : window(w), dataFolder(std::move(folder)), input(in), screenshots(shots) {
  // Opens what is connected already; later arrivals come through HandleEvent. Plain joysticks
  // without a controller mapping are passed over.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i))
        if (auto* c = SDL_GameControllerOpen(i)) controllers.emplace_back(c);
}

SdlDevice::~SdlDevice() = default;

void SdlDevice::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) {
      for (auto& have : controllers)
        if (have.get() == c) return;  // already open (SDL hands out the same controller)
      controllers.emplace_back(c);
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // On removal `which` is an instance id, while on arrival it is a device index, so the two
    // events need different lookups. Erasing the entry closes the controller through its deleter.
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [gone](const auto& c) { return c.get() == gone; }),
                      controllers.end());
  }
}

void SdlDevice::Vibrate() {
  // Both motors run at about three quarters of full strength (0xC000 of 0xFFFF) for 250
  // milliseconds.
  for (auto& c : controllers) SDL_GameControllerRumble(c.get(), 0xC000, 0xC000, 250);
}

std::string SdlDevice::LanguageOf(const std::string& locale) {
  std::string lang;
  // Stops at the first separator: "pt-BR" gives "pt", and "C.UTF-8" gives "c", which names no
  // language and so becomes "en". The unsigned cast is needed because tolower is undefined for
  // negative values.
  for (char ch : locale) {
    if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return lang.empty() || lang == "c" || lang == "posix" ? "en" : lang;
}

std::string SdlDevice::PreferredLanguage() {
  std::string lang = "en";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) lang = LanguageOf(locales[0].language);
    SDL_free(locales);
  }
  return lang;
}

engine::Vec2 SdlDevice::ScreenSize() {
  int w = 0, h = 0;
  // The renderer's size is in real pixels, which on a high-density display can exceed the window's
  // own units. The window size serves when there is no renderer or it reports nothing.
  if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Rect SdlDevice::CameraViewport() {
  engine::Vec2 size = ScreenSize();
  Viewport v = Viewport::ForScene(static_cast<int>(size.x), static_cast<int>(size.y));
  // The rectangle is given by its centre: a design area starting at x 240 and 1440 wide gives x
  // 960.
  return {v.X() + v.Width() * 0.5f, v.Y() + v.Height() * 0.5f, v.Width(), v.Height()};
}

void SdlDevice::CaptureScreenshot(const std::string& path, std::function<void(bool)> done) {
  screenshots.Request(path, std::move(done));
}

bool SdlDevice::OpenUrl(const std::string& url) {
  // SDL starts the desktop's opener (xdg-open) directly, with the address as one argument: no shell
  // sees it.
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogError("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlDevice::SetClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    LogError(std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlDevice::Clipboard() {
  std::string text;
  if (char* c = SDL_GetClipboardText()) {
    text = c;
    SDL_free(c);
  }
  return text;
}

std::string SdlDevice::DefaultDataFolder() {
  // Stays empty when SDL has no folder to give. Trailing slashes are cut, so callers can append
  // "/name", but a lone "/" is kept.
  std::string folder;
  if (char* p = SDL_GetPrefPath("", "zolvani")) {
    folder = p;
    SDL_free(p);
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace platform
