#include "app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "app/FrameClock.h"
#include "app/RegisterGameTypes.h"
#include "app/StartOptions.h"
#include "core/FatalError.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/SteadyClock.h"
#include "engine/audio/Mixer.h"
#include "platform/AudioDevice.h"
#include "platform/Browser.h"
#include "platform/FontLibrary.h"
#include "platform/FramePacer.h"
#include "platform/FullScreen.h"
#include "platform/HeadlessCanvas.h"
#include "platform/HeadlessDevice.h"
#include "platform/Renderer.h"
#include "platform/Screenshots.h"
#include "platform/SdlDevice.h"
#include "platform/SdlInput.h"
#include "platform/WindowRenderer.h"
#include "play/MissBook.h"
#include "quiz/BankCheck.h"
#include "quiz/QuestionBank.h"
#include "screens/RecordReport.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

constexpr float HEADLESS_STEP = 1.0f / 60.0f;
std::atomic<bool> interrupted{false};

void OnSignal(int) {
  interrupted = true;
}

void Say(const std::string& line) {
  std::cerr << "zolvani: " << line << std::endl;
}

// SDL and its libraries for the length of a run.
class SdlSession {
 public:
  explicit SdlSession(bool video) {
    // The name sound servers and window lists show for us.
    SDL_SetHint(SDL_HINT_APP_NAME, "Zolvani");
    Uint32 systems = video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
    if (SDL_Init(systems) != 0) {
      error = std::string("cannot start SDL: ") + SDL_GetError();
      if (video) error += " (--headless runs without a display)";
      return;
    }
    sdl = true;
    // Without a display SDL falls back to drawing nowhere, and the game would run unseen until killed.
    // Those drivers are only for when someone asks for them by name.
    if (video && !SDL_getenv("SDL_VIDEODRIVER")) {
      const char* driver = SDL_GetCurrentVideoDriver();
      if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        error = "no display (try --headless)";
        return;
      }
    }
    // Controllers only rumble; a system without them plays all the same.
    if (video) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Pictures drawn at another size than rasterised (a scale tween) are smoothed, not blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (TTF_Init() != 0) {
      error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return;
    }
    ttf = true;
  }
  ~SdlSession() {
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
    // SDL keeps a thread's last error text (SDL_image sets one for every picture it rejects) until the
    // thread ends, which for the main thread is after the leak checker has looked: freed here.
    SDL_TLSCleanup();
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  const std::string& Error() const { return error; }

 private:
  bool sdl = false, ttf = false;
  std::string error;
};

struct WindowFree {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// Below half the design size the question and answer texts get too small to read at a glance.
constexpr int MIN_WINDOW_HEIGHT = 640;

// A window that fits the screen: 9:16, at most the design size, inside the usable area.
void DefaultWindowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 0, 0};
  int height = static_cast<int>(engine::DESIGN_HEIGHT);
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
    height = std::min(height, static_cast<int>(static_cast<float>(usable.h) * 0.92f));
  height = std::max(height, MIN_WINDOW_HEIGHT);
  h = height;
  w = height * 9 / 16;
}

std::string ExecutableDir() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir;
}

// Where progress is kept: the folder asked for (created when missing), else the platform's own.
bool PrepareDataDir(AppOptions& o, int& exitCode) {
  if (o.dataDir.empty()) {
    o.dataDir = platform::SdlDevice::DefaultDataFolder();
    if (o.dataDir.empty()) {
      Say("no per-user data folder (is HOME set?); give one with --data-dir DIR");
      exitCode = 1;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  if (!std::filesystem::is_directory(o.dataDir, ec)) {
    Say("--data-dir: cannot use \"" + o.dataDir + "\" as a folder");
    exitCode = 2;
    return false;
  }
  return true;
}

void AddRoots(engine::Engine& e, const AppOptions& o) {
#ifdef ZOLVANI_ASSETS_DIR
  e.GetResources().AddRoot(o.assetsDir.empty() ? ZOLVANI_ASSETS_DIR : o.assetsDir);
#else
  e.GetResources().AddRoot(o.assetsDir);
#endif
  // Rendered music and effects live beside the executable.
  std::string exe = ExecutableDir();
  if (!exe.empty()) e.GetResources().AddRoot(exe + "assets");
}

// A class's own bank, when one is given or lies in the data folder; one that cannot be played is
// refused with its reasons, and the shipped bank is used.
void ChooseQuestionBank(const AppOptions& o) {
  QuestionBank::UseShipped();
  std::string path = o.bank;
  if (path.empty()) {
    std::error_code ec;
    std::string own = o.dataDir + "/" + QuestionBank::CLASS_BANK_FILE;
    if (!std::filesystem::is_regular_file(own, ec)) return;
    path = own;
  }
  std::ostringstream why;
  if (QuestionBank::UseFile(path, why)) {
    Say("questions from " + path);
    return;
  }
  std::string reasons = why.str();
  while (!reasons.empty() && reasons.back() == '\n') reasons.pop_back();
  Say("the question bank " + path + " cannot be played, so the game's own questions are used:\n" + reasons);
}

// Loads the first scene: a name with no scene file is a bad option (2); a scene file that does not
// load is a damaged game (1).
bool LoadFirstScene(engine::Engine& e, const AppOptions& o, int& exitCode) {
  if (!e.GetResources().FindTemplate("scenes/" + o.scene)) {
    Say("--scene: there is no scene \"" + o.scene + "\"");
    exitCode = 2;
    return false;
  }
  if (e.LoadSceneNow(o.scene)) return true;
  // The engine has logged why, in one line.
  if (e.LastError().empty()) Say("cannot load scene \"" + o.scene + "\"");
  exitCode = 1;
  return false;
}

// What both loops do before their first frame: content, seed, progress, the game's types, the start
// options, the first scene. Returns an exit code, 0 when the game can run.
int StartGame(engine::Engine& e, AppOptions& o, std::function<bool()>& goOn, bool& failed) {
  AddRoots(e, o);
  if (o.hasSeed) e.GetRandom().Seed(o.seed);
  e.OpenPrefs(o.dataDir + "/prefs.sqlite3");
  RegisterGameTypes(e.GetRegistry());
  e.SetTextSource([](const std::string& stem) { return LocalizeManager::GetText(stem); });
  ChooseQuestionBank(o);
  // A store of an earlier version keeps misses by the words shown: merged once, before a screen reads them.
  MissBook::Migrate(e.Prefs());
  try {
    goOn = ApplyStartOptions(e, o, failed);
  } catch (const FatalError&) {
    return 1;  // the settings entity has logged its one line through the device
  }
  int exitCode = 0;
  if (!LoadFirstScene(e, o, exitCode)) return exitCode;
  return 0;
}

// The whole frame, bars and all, at the size asked for with --window.
bool WriteFinalScreenshot(platform::Renderer& renderer, engine::Engine& e, const platform::Viewport& view,
                          const std::string& path) {
  renderer.Draw(e, view);
  std::string error;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer.Sdl(), &w, &h);
  if (!platform::SavePng(renderer.Sdl(), path, error, 0, 0, w, h)) {
    Say("--screenshot: " + error);
    return false;
  }
  return true;
}

int RunHeadless(AppOptions& o) {
  SdlSession session(false);
  if (!session.Error().empty()) {
    Say(session.Error());
    return 1;
  }
  int w = o.windowWidth > 0 ? o.windowWidth : static_cast<int>(engine::DESIGN_WIDTH);
  int h = o.windowHeight > 0 ? o.windowHeight : static_cast<int>(engine::DESIGN_HEIGHT);
  platform::HeadlessCanvas canvas(w, h);
  if (!canvas.Ok()) {
    Say("cannot make the headless canvas: " + canvas.Error());
    return 1;
  }
  platform::Screenshots screenshots;
  auto device =
      std::make_unique<platform::HeadlessDevice>(o.dataDir, platform::SdlDevice::PreferredLanguage());
  device->screenshots = &screenshots;
  device->screenSize = {static_cast<float>(w), static_cast<float>(h)};
  engine::Engine e(std::move(device));
  std::function<bool()> goOn;
  bool failed = false;  // autoplay gave up
  if (int exitCode = StartGame(e, o, goOn, failed); exitCode != 0) return exitCode;

  platform::Renderer renderer(canvas.Renderer(), e.GetResources(),
                              [&e](const std::string& m) { e.GetDevice().LogError(m); });
  // The canvas keeps its pixels between frames: only what changed is drawn again, as in a window.
  renderer.SetPartial(true);
  platform::Viewport view = platform::Viewport::ForScene(w, h);
  auto logError = [&e](const std::string& m) { e.GetDevice().LogError(m); };
  // Nothing plays, but the mixer keeps time with the game so that sounds end when they would.
  engine::Mixer& mixer = e.GetMixer();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!interrupted && (o.frames == 0 || e.FrameCount() < o.frames)) {
    // Frames are only drawn when something wants to see one: the loop runs as fast as it can.
    e.Frame(HEADLESS_STEP, [&] {
      if (screenshots.Pending()) {
        view = platform::Viewport::ForScene(w, h);
        renderer.Draw(e, view);
        screenshots.Fulfil(canvas.Renderer(), view, e.GetMainThread(), logError);
      }
    });
    mixer.Advance(HEADLESS_STEP);
    if (goOn && !goOn()) break;
    if (e.QuitRequested()) break;
  }
  view = platform::Viewport::ForScene(w, h);
  if (!o.screenshot.empty() && !WriteFinalScreenshot(renderer, e, view, o.screenshot)) return 1;
  return failed ? 1 : 0;
}

// The record as a file, for a teacher collecting them: the store and the bank as the game would
// open them, in the language the player chose; no window, no sound, no scene.
int WriteReport(AppOptions& o) {
  engine::Engine e(
      std::make_unique<platform::HeadlessDevice>(o.dataDir, platform::SdlDevice::PreferredLanguage()));
  AddRoots(e, o);
  e.OpenPrefs(o.dataDir + "/prefs.sqlite3");
  e.SetTextSource([](const std::string& stem) { return LocalizeManager::GetText(stem); });
  ChooseQuestionBank(o);
  auto& settings = SettingsData::Entity();
  settings.isJapanese = e.Prefs().GetInt(PrefsKeys::LANGUAGE, PrefsKeys::DEFAULT_LANGUAGE) == 1;
  std::string error;
  if (!RecordReport::Write(o.report, e.Prefs(), error)) {
    Say("--report: " + error);
    return 1;
  }
  Say("the record is in " + o.report);
  return 0;
}

int RunWindowed(AppOptions& o, const AppProbe* probe) {
  platform::FontLibrary::FindEarly();  // while SDL and the X connection start
  SdlSession session(true);
  if (!session.Error().empty()) {
    Say(session.Error());
    return 1;
  }
  int w = o.windowWidth, h = o.windowHeight;
  if ((w <= 0 || h <= 0) && !platform::PageCanvasSize(w, h)) DefaultWindowSize(w, h);
  // Hidden until its first frame is drawn: no empty window while the title loads (a page's canvas
  // is there already).
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | platform::PageWindowFlags() | (platform::IN_BROWSER ? 0 : SDL_WINDOW_HIDDEN);
  std::unique_ptr<SDL_Window, WindowFree> window(
      SDL_CreateWindow("Zolvani", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  if (!window) {
    Say(std::string("cannot open a window: ") + SDL_GetError() + " (--headless runs without a display)");
    return 1;
  }
  SDL_SetWindowMinimumSize(window.get(), MIN_WINDOW_HEIGHT * 9 / 16, MIN_WINDOW_HEIGHT);
  // Full screen the way F11 makes it, so that it also holds where no window manager would do it.
  platform::FullScreen fullScreen(window.get());
  if (o.fullscreen) fullScreen.Toggle();
  platform::DrawPath asked = platform::DrawPath::AUTO;
  platform::ParseDrawPath(o.renderer, asked);
  platform::WindowRenderer target(window.get(), asked);
  if (!target.Error().empty()) {
    Say(target.Error());
    return 1;
  }
  if (!target.Note().empty()) Say(target.Note());
  SDL_Renderer* sdlRenderer = target.Get();
  SDL_DisplayMode mode{};
  int refresh = SDL_GetWindowDisplayMode(window.get(), &mode) == 0 ? mode.refresh_rate : 0;
  platform::FramePacer pacer(platform::FramePacer::RefreshOf(refresh), target.Vsync());

  platform::SdlInput input;
  platform::Screenshots screenshots;
  auto device = std::make_unique<platform::SdlDevice>(window.get(), o.dataDir, input, screenshots);
  platform::SdlDevice& sdlDevice = *device;
  engine::Engine e(std::move(device));
  std::function<bool()> goOn;
  bool failed = false;  // autoplay gave up
  if (int exitCode = StartGame(e, o, goOn, failed); exitCode != 0) return exitCode;

  platform::Renderer renderer(sdlRenderer, e.GetResources(),
                              [&e](const std::string& m) { e.GetDevice().LogError(m); });
  // Drawn on the CPU into the window's own surface, which keeps its pixels between frames: only what
  // changed is drawn again and shown. A GPU's back buffer keeps nothing, so it is drawn whole.
  const bool partial = target.Path() == platform::DrawPath::SOFTWARE;
  renderer.SetPartial(partial);
  bool shown = false;
  engine::Mixer& mixer = e.GetMixer();  // made here, on the main thread, before the device calls it
  platform::AudioDevice::Render render = [&mixer](float* out, int frames, double heardAt) {
    mixer.Render(out, frames, 0, heardAt);
  };
  if (probe && probe->audio)
    render = [&mixer, probe](float* out, int frames, double heardAt) {
      const double calledAt = engine::SteadySeconds();
      mixer.Render(out, frames, 0, heardAt);
      probe->audio(calledAt, out, frames);
    };
  std::unique_ptr<platform::AudioDevice> audio;
  std::shared_ptr<void> probeDevice;
  if (probe && probe->device)
    probeDevice = probe->device([render](float* out, int frames) { render(out, frames, 0); });
  else
    audio = std::make_unique<platform::AudioDevice>(
        render, [&e](const std::string& m) { e.GetDevice().LogError(m); });
  const bool sound = probeDevice || audio->IsOpen();
  // What is heard lags what is rendered by the device's buffer; the stage's clock allows for it.
  if (sound) mixer.SetDeviceBufferFrames(probeDevice ? probe->deviceBufferFrames : audio->BufferFrames());

  auto viewport = [&] {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
    return platform::Viewport::ForScene(ow, oh);
  };
  platform::Viewport view = viewport();
  auto logError = [&e](const std::string& m) { e.GetDevice().LogError(m); };

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  PresentLead lead;
  double lastFrameTime = 0;  // a page's last animation frame
  Uint64 last = SDL_GetPerformanceCounter();
  std::vector<engine::InputEvent> events;
  size_t saves = e.Prefs().Saves();
  std::string sceneShown;
  auto frame = [&] {
    bool running = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      // The window's pixels were lost or moved: the next frame draws and shows all of it.
      if (ev.type == SDL_WINDOWEVENT &&
          (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
           ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED))
        renderer.Invalidate();
      sdlDevice.HandleEvent(ev);
      if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) {
        if (!ev.key.repeat) {
          fullScreen.Toggle();
          renderer.Invalidate();
        }
        continue;
      }
      input.Translate(ev, view, events);
    }
    view = viewport();
    for (auto& event : events) e.PushInput(event);
    events.clear();

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / frequency;
    last = now;
    // A page draws in the browser's animation frame, and the browser shows it when the next one
    // begins: the time between animation frames says when that is, and is the time between what
    // the player sees (the frame's own start wanders with whatever else the page runs).
    double frameTime = 0;
    if (platform::IN_BROWSER) {
      frameTime = platform::AnimationFrameTime();
      if (!(frameTime > 0)) frameTime = engine::SteadySeconds();
      if (lastFrameTime > 0) elapsed = frameTime - lastFrameTime;
    }
    float dt = FrameClock::Step(elapsed, e.AppPaused());
    // No sound device pulls the mixer: it keeps the game's time, so sounds end and their streams close.
    if (!sound) mixer.Advance(dt);
    const double workStart = engine::SteadySeconds();
    if (platform::IN_BROWSER) {
      if (lastFrameTime > 0) lead.Add(frameTime - lastFrameTime);
      lastFrameTime = frameTime;
      e.SetPresentAt(frameTime + lead.Expected());
    } else {
      e.SetPresentAt(workStart + lead.Expected());
    }
    e.Frame(dt, [&] {
      view = viewport();  // the scene's camera may have refitted to a new window size this frame
      renderer.Draw(e, view);
      screenshots.FulfilInBackground(sdlRenderer, view, e.GetMainThread(), logError);
      if (probe && probe->drawn) probe->drawn(sdlRenderer, e);
    });
    const bool first = !shown;
    if (first) {
      // Mapped with its first frame drawn, and that frame shown whole at once.
      SDL_ShowWindow(window.get());
      shown = true;
      if (probe && probe->shown) probe->shown(engine::SteadySeconds());
      // A GPU need not keep what was drawn into a window not yet on screen: drawn again.
      if (!partial) renderer.Draw(e, view);
    }
    if (partial) {
      // The surface already holds the frame; only the parts drawn again go to the screen.
      SDL_RenderFlush(sdlRenderer);
      if (first) {
        SDL_UpdateWindowSurface(window.get());
      } else if (const auto& changed = renderer.Changed(); !changed.empty()) {
        SDL_UpdateWindowSurfaceRects(window.get(), changed.data(), static_cast<int>(changed.size()));
      }
    } else {
      SDL_RenderPresent(sdlRenderer);
    }
    const double presented = engine::SteadySeconds();
    // A new screen's first frame may wait for its pictures: it says nothing of the frames after it.
    if (!platform::IN_BROWSER && !renderer.NewScreenDrawn()) lead.Add(presented - workStart);
    if (probe && probe->presented) probe->presented(presented);
    if (e.Prefs().Saves() != saves) {
      saves = e.Prefs().Saves();
      platform::SyncStorage();
    }
    if (e.ActiveSceneName() != sceneShown) {
      sceneShown = e.ActiveSceneName();
      platform::SceneShown(sceneShown);
    }
    if (o.frames > 0 && e.FrameCount() >= o.frames) running = false;
    if (probe && probe->goOn && !probe->goOn()) running = false;
    if (e.QuitRequested()) running = false;
    // A page has no run to end: there the autoplay's end hands the game to the player.
    if (goOn && !goOn()) {
      if (platform::IN_BROWSER)
        goOn = {};
      else
        running = false;
    }
    return running;
  };
  platform::RunFrames(frame, [&] {
    // Never faster than the display: vsync may be granted and not wait, and minimised it never does.
    bool hidden = (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    pacer.AfterPresent(hidden);
  });
  // The game's own screenshots are written before the game they report to goes.
  screenshots.Finish();
  if (!o.screenshot.empty() && !WriteFinalScreenshot(renderer, e, view, o.screenshot)) return 1;
  return failed ? 1 : 0;
}

}  // namespace

int Run(AppOptions options, const AppProbe* probe) {
#ifdef __GLIBC__
  // Pictures and texts are blocks of a window's pixels, made and freed as screens change. glibc would
  // otherwise raise its threshold for blocks of their own mapping to the largest one freed, and keep
  // every later one in a heap that never shrinks (17 MB more at 1440 x 2560 through a stage).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  try {
    if (!options.checkBank.empty()) return CheckBank(options.checkBank, std::cout);
    if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir)) {
      Say("--assets: \"" + options.assetsDir + "\" is not a folder");
      return 2;
    }
    int exitCode = 0;
    if (!PrepareDataDir(options, exitCode)) return exitCode;
    DataFolderLock lock(options.dataDir);
    if (lock.GetState() == DataFolderLock::State::TAKEN) {
      Say("another copy of the game is using the data folder " + options.dataDir +
          "; close it first, or give another --data-dir");
      return 1;
    }
    if (!options.report.empty()) return WriteReport(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options, probe);
  } catch (const FatalError& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  } catch (const std::exception& e) {
    Say(std::string("error: ") + e.what());
    return 1;
  }
}

int Main(const std::vector<std::string>& args) {
  AppOptions options;
  ParseOutcome outcome = ParseCommandLine(args, options);
  if (!outcome.run) {
    (outcome.exitCode == 0 ? std::cout : std::cerr) << outcome.message << (outcome.exitCode == 0 ? "" : "\n");
    return outcome.exitCode;
  }
  return Run(std::move(options));
}

}  // namespace zolvani
