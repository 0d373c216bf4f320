#include <gtest/gtest.h>

#include <vector>

#include "platform/FramePacer.h"
#include "platform/WindowRenderer.h"

namespace {

// A loop whose frames take `work` seconds and whose present takes `present` seconds (a present
// that waits for vsync takes up to a period); the pacer's sleeps move the fake clock.
struct Loop {
  double now = 0;
  std::vector<double> frameStarts;
  double Run(platform::FramePacer& pacer, double work, double present, int frames, bool hidden = false) {
    double start = now;
    for (int i = 0; i < frames; ++i) {
      frameStarts.push_back(now);
      now += work + present;
      pacer.AfterPresent(hidden);
    }
    return (now - start) / frames;
  }
};

TEST(FramePacerTest, TheLoopNeverRunsFasterThanTheDisplay) {
  struct Case {
    const char* what;
    bool vsync;
    double present;  // seconds a present takes
    bool hidden;
    int blocks;  // whether the pacer should come to trust vsync (-1: not asked)
  };
  const double period = 1.0 / 60;
  const Case cases[] = {
      {"no vsync", false, 0.0002, false, 0},
      {"vsync granted but not waiting", true, 0.0002, false, 0},
      {"vsync that waits", true, period - 0.002, false, 1},
      {"minimised, where presenting never waits", true, 0.0001, true, -1},
  };
  for (const Case& c : cases) {
    Loop loop;
    platform::FramePacer pacer(
        60, c.vsync, [&] { return loop.now; }, [&](double s) { loop.now += s; });
    loop.Run(pacer, 0.002, c.present, 60, c.hidden);
    double average = loop.Run(pacer, 0.002, c.present, 120, c.hidden);
    EXPECT_NEAR(average, period, period * 0.05) << c.what;
    if (c.blocks >= 0) {
      EXPECT_EQ(pacer.VsyncBlocks(), c.blocks == 1) << c.what;
    }
  }
}

TEST(FramePacerTest, ASlowFrameIsNotMadeUpWithABurst) {
  Loop loop;
  platform::FramePacer pacer(
      60, false, [&] { return loop.now; }, [&](double s) { loop.now += s; });
  loop.Run(pacer, 0.002, 0, 10);
  loop.Run(pacer, 0.5, 0, 1);  // a stall
  loop.frameStarts.clear();
  loop.Run(pacer, 0.002, 0, 20);
  for (size_t i = 1; i < loop.frameStarts.size(); ++i)
    EXPECT_GE(loop.frameStarts[i] - loop.frameStarts[i - 1], 1.0 / 60 * 0.95) << "frame " << i;
}

TEST(FramePacerTest, RefreshRatesAndRenderersAreReadSafely) {
  EXPECT_DOUBLE_EQ(platform::FramePacer::RefreshOf(0), 60);
  EXPECT_DOUBLE_EQ(platform::FramePacer::RefreshOf(144), 144);
  EXPECT_DOUBLE_EQ(platform::FramePacer::RefreshOf(100000), 60);
  struct Case {
    const char* gl;
    bool cpu;
  };
  for (Case c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
        Case{"Software Rasterizer", true}, Case{"software", true},
        Case{"Mesa Intel(R) UHD Graphics 620", false}, Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        Case{"AMD Radeon RX 6600 (radeonsi)", false}})
    EXPECT_EQ(platform::WindowRenderer::IsCpuRenderer(c.gl), c.cpu) << c.gl;
  platform::DrawPath path;
  for (const char* good : {"auto", "gpu", "software"}) {
    ASSERT_TRUE(platform::ParseDrawPath(good, path)) << good;
    EXPECT_STREQ(platform::DrawPathName(path), good);
  }
  EXPECT_FALSE(platform::ParseDrawPath("GPU", path));
  EXPECT_FALSE(platform::ParseDrawPath("", path));
}

}  // namespace
