#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameHarness.h"

namespace {

// The real executable, run to its end. In the sanitizer build its leak check runs at exit and fails
// the run (exit 134) on anything that is neither freed nor suppressed with its reason (tests/lsan.supp).
int RunGame(const std::string& prefix, const std::string& args, const std::string& log, std::string& out) {
  const std::string command = prefix + " " + ZOLVANI_BINARY_DIR "/zolvani " + args + " >" + log + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CleanExit, ARunWithPicturesSdlImageRejectsAndAWindowedRunEndWithoutALeak) {
  zolvani::testing::TempDir data;
  const std::string assets = data.Path() + "/assets";
  std::filesystem::copy(ZOLVANI_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  // Pictures of the title that SDL_image cannot read: each leaves SDL an error text.
  std::ofstream(assets + "/images/background_title.svg", std::ios::trunc) << "<svg><g";
  std::ofstream(assets + "/images/penguin_happy.svg", std::ios::trunc) << "\x89PNG not really";
  const std::string common = "--frames 30 --data-dir " + data.Path() + " --assets " + assets;
  const std::string log = data.Path() + "/run.log";
  std::string out;
  EXPECT_EQ(RunGame("", "--headless " + common, log, out), 0) << out;
  EXPECT_NE(out.find("background_title.svg"), std::string::npos) << out;

  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run for a windowed run";
  EXPECT_EQ(RunGame("env SDL_VIDEODRIVER=x11 xvfb-run -a", "--window 270x480 " + common, log, out), 0) << out;
}

}  // namespace
