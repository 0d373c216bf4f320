#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "WindowLook.h"
#include "Xvfb.h"
#include "app/App.h"
#include "app/AppProbe.h"
#include "engine/SteadyClock.h"

namespace {

// The game in a window of its own on `server`, F11 pressed twice: what the window is and shows as
// the title opens and after each press, each looked at once it has settled: from a second on, and
// again every frame while the picture does not fit yet, for up to ten seconds (a loaded machine can
// take that long to draw for the new size; a picture that never fits is reported as it last was).
std::vector<zolvani::testing::WindowLook> PressF11Twice(const zolvani::testing::Xvfb& server,
                                                        bool startFull) {
  std::vector<zolvani::testing::WindowLook> looks;
  zolvani::testing::XServerView x(server.Name());
  if (!x.Ok()) {
    ADD_FAILURE() << "cannot connect to the test's X server " << server.Name();
    return looks;
  }
  zolvani::testing::TempDir data;
  zolvani::AppOptions o;
  o.dataDir = data.Path();
  o.windowWidth = 500;
  o.windowHeight = 900;
  o.fullscreen = startFull;
  zolvani::AppProbe probe;
  SDL_Window* sdlWindow = nullptr;
  probe.drawn = [&](SDL_Renderer* r, engine::Engine&) { sdlWindow = SDL_RenderGetWindow(r); };
  double since = 0;
  probe.goOn = [&] {
    const double now = engine::SteadySeconds();
    if (since == 0) since = now;
    if (now - since < 1.0) return true;
    // No frame drawn yet (a new screen's first frame waits for its pictures, longer on a loaded
    // machine): wait for one within the same ten seconds.
    const unsigned long window = sdlWindow ? zolvani::testing::XServerView::WindowOf(sdlWindow) : 0;
    if (window == 0) return now - since < 10.0;
    zolvani::testing::WindowLook look = x.Look(window);
    if (!look.faults.empty() && now - since < 10.0) return true;
    looks.push_back(std::move(look));
    if (looks.size() == 3) return false;
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.windowID = SDL_GetWindowID(sdlWindow);
    f11.key.state = SDL_PRESSED;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    since = now;
    return true;
  };
  EXPECT_EQ(zolvani::Run(o, &probe), 0);
  return looks;
}

// F11 under an X server with no window manager (a kiosk; Xvfb): nobody else makes the window full
// screen, so the game covers the display itself, draws for the size the window really has and
// gives the window back as it was, each time, whether it started as a window or full screen.
TEST(FullScreen, F11UnderABareXServerCoversTheDisplayAndGivesTheWindowBackFittedEachTime) {
  [[maybe_unused]] zolvani::testing::XLeaksIgnored ignored;
  zolvani::testing::Xvfb server(1280, 1400);
  if (!server.Ok()) GTEST_SKIP() << "no Xvfb here (scripts/setup installs it)";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string driverBefore = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  struct Case {
    bool startFull;
    const char* moments[3];
    int sizes[3][2];
  };
  const Case cases[] = {
      {false, {"windowed", "after F11", "after F11 again"}, {{500, 900}, {1280, 1400}, {500, 900}}},
      {true,
       {"started full screen", "after F11", "after F11 again"},
       {{1280, 1400}, {500, 900}, {1280, 1400}}},
  };
  for (const Case& c : cases) {
    const auto looks = PressF11Twice(server, c.startFull);
    ASSERT_EQ(looks.size(), 3u) << c.moments[0];
    for (size_t i = 0; i < looks.size(); ++i) {
      const std::string moment = std::string(c.moments[i]) + ", the window " + std::to_string(looks[i].w) +
                                 " x " + std::to_string(looks[i].h);
      EXPECT_EQ(looks[i].faults, std::vector<std::string>{}) << moment;
      EXPECT_EQ(looks[i].w, c.sizes[i][0]) << moment;
      EXPECT_EQ(looks[i].h, c.sizes[i][1]) << moment;
    }
  }
  if (driverBefore.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", driverBefore.c_str(), 1);
}

}  // namespace
