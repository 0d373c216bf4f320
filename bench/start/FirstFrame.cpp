// Start-up of the game in a window, seen from inside: the time from launch to the window being shown
// and to the first frame presented, and the CPU spent by then. The launcher passes its own clock's
// time of the launch (the monotonic clock, which this process shares).
// Usage: zolvani_first --since SECONDS [--renderer KIND] [--window WxH] [--data-dir DIR]
// Prints one line of JSON: shown_ms, first_ms, cpu_ms.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "engine/SteadyClock.h"

int main(int argc, char** argv) {
  double since = 0;
  zolvani::AppOptions o;
  o.windowWidth = 720;
  o.windowHeight = 1280;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--since")
      since = std::atof(v.c_str());
    else if (a == "--renderer")
      o.renderer = v;
    else if (a == "--data-dir")
      o.dataDir = v;
    else if (a == "--window" && std::sscanf(v.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight) == 2)
      continue;
    else {
      std::fprintf(stderr, "zolvani_first: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  double shown = 0, first = 0, cpu = 0;
  zolvani::AppProbe probe;
  probe.shown = [&](double at) { shown = at; };
  probe.presented = [&](double at) {
    if (first > 0) return;
    first = at;
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    cpu = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  probe.goOn = [&] { return first == 0; };
  o.frames = 1;
  const int code = zolvani::Run(o, &probe);
  if (code != 0 || first == 0) {
    std::fprintf(stderr, "zolvani_first: the game stopped with %d before a frame\n", code);
    return 1;
  }
  std::printf("{\"shown_ms\": %.1f, \"first_ms\": %.1f, \"cpu_ms\": %.1f}\n", (shown - since) * 1000,
              (first - since) * 1000, cpu * 1000);
  return 0;
}
