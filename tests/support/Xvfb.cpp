#include "Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace zolvani::testing {

Xvfb::Xvfb(int width, int height) {
  if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {
      "/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0",
      std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
      // Without it the server starts over whenever its last client leaves, and a test connecting
      // again at that moment (the next case of a test) is refused.
      "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // Nothing of the test's output is held by the server: were the test to die, its runner would
  // otherwise wait on the server for ever.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int spawned = posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    server = 0;
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it takes connections.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  name = ":" + number;
  if (const char* d = std::getenv("DISPLAY")) {
    hadDisplay = true;
    before = d;
  }
  setenv("DISPLAY", name.c_str(), 1);
  ok = true;
}

Xvfb::~Xvfb() {
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (!ok) return;
  if (hadDisplay)
    setenv("DISPLAY", before.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace zolvani::testing
