#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace {

// Through ALSA, as a desktop without a sound card (or this test machine) opens it: whatever happens,
// the terminal shows the game's one line at most, never the sound library's own chatter.
TEST(AudioDeviceTest, OpeningThroughAlsaPrintsNothingButTheGamesOneLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::vector<std::string> logged;
  bool open = false;
  ::testing::internal::CaptureStderr();
  {
    platform::AudioDevice device([](float*, int, double) {},
                                 [&](const std::string& line) { logged.push_back(line); });
    open = device.IsOpen();
  }
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  EXPECT_EQ(terminal, "") << "the sound library spoke to the terminal";
  if (open) {
    EXPECT_TRUE(logged.empty());
  } else {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("no sound: ", 0), 0u) << logged[0];
  }
}

}  // namespace
