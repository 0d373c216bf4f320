/*
 * Runs the real executable as a child process, ends it with SIGKILL and compares the scores it
 * printed with the totals found in the store. Game owns the child and the read ends of its two
 * pipes: Run gathers the output, Kill and Wait reap the child, and Scores adds up what was
 * printed. The final totals are read only once the playing child is dead, so neither side of a
 * comparison can still move.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "engine/PlayerPrefs.h"

namespace {

// The real executable, headless, playing stage after stage on one data folder.
class Game {
 public:
  explicit Game(const std::string& dataDir, int seed) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]);
      close(err[0]);
      const std::string exe = ZOLVANI_BINARY_DIR "/zolvani";
      const std::string seedText = std::to_string(seed);
      execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", "--accuracy", "0.7", "--frames",
            "100000000", "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(),
            static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    // The parent must drop its write ends: a read reports the end of output only when no writer is
    // left, and Run relies on that to stop early.
    close(out[1]);
    close(err[1]);
    outFd = out[0];
    errFd = err[0];
  }
  ~Game() {
    // Kill and Wait set pid to -1 once the child is reaped. The test matters because kill(-1, ...)
    // would signal every process the user may signal.
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(outFd);
    close(errFd);
  }
  // A copy would kill the same child and close the same descriptors a second time.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Reads what the game printed for `seconds` (or until it exits).
  void Run(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
              .count());
      // A negative timeout would make poll wait without limit, hence the floor of 0. A timeout or
      // an interrupted poll goes back to the time check above.
      if (poll(fds, 2, std::max(left, 0)) <= 0) continue;
      bool open = false;
      for (int i = 0; i < 2; ++i) {
        // A closed pipe may report POLLHUP alone; reading it then returns what is left, or 0 at
        // the end.
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
        open = open || n > 0;
      }
      // Something was ready but no bytes came: the pipes are at their end, so there is no use in
      // waiting longer.
      if (!open) break;
    }
  }
  // The child is reaped before the last read, so nothing more can be written while the pipes are
  // emptied.
  void Kill() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    Run(0.05);  // what was already in the pipes
  }
  int Wait() {
    // Output is read before waitpid, since a child blocked on a full pipe would never exit. A
    // child ended by a signal gives -1.
    Run(30);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Sum of the scores of every complete result line printed, per question type.
  std::map<int, int> Scores() const {
    std::map<int, int> sum;
    // The newline is part of the match, so a line cut short by the kill is not counted. "result:
    // music 0 type 1 score 12/20" and a newline adds 12 to type 1.
    static const std::regex line(R"(result: music \d+ type (\d) score (\d+)/\d+[^\n]*\n)");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
      sum[std::stoi((*it)[1])] += std::stoi((*it)[2]);
    return sum;
  }
  std::string out, err;

 private:
  pid_t pid = -1;
  int outFd = -1, errFd = -1;
};

// Without the variable there are 10 kills; text that is not a number reads as 0 and is raised to
// 1.
int Kills() {
  const char* n = std::getenv("ZOLVANI_KILLS");
  return n ? std::max(1, std::atoi(n)) : 10;
}

TEST(KillTest, EveryPrintedCountSurvivesASigkillAtARandomMoment) {
  zolvani::testing::TempDir data;
  // A fixed seed repeats the same series of moments on each run; what the game has reached by then
  // still varies with the machine.
  std::mt19937 random(20261223);
  std::uniform_real_distribution<double> moment(0.05, 1.5);
  std::map<int, int> printed;
  const int kills = Kills();
  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k + 1));
    // Every round continues on the same folder, so the store keeps adding up and the printed
    // scores must be summed across rounds too.
    Game game(data.Path(), k);
    game.Run(moment(random));
    game.Kill();
    for (auto [type, score] : game.Scores()) printed[type] += score;

    std::vector<std::string> log;
    engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3",
                              [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << "the store did not open cleanly: " << log.front();
    for (int type = 1; type <= 4; ++type) {
      const int stored = prefs.GetInt(std::to_string(type) + "_total", 0);
      // A stage saved just before the kill may not have printed its line yet: at most one per kill.
      EXPECT_GE(stored, printed[type]) << "type " << type << ": a printed count was lost";
      // The slack grows with the kills: at k = 2 three have happened, so the store may be ahead of
      // the printed sum by up to 3 * 40 = 120.
      EXPECT_LE(stored, printed[type] + 40 * (k + 1)) << "type " << type;
    }
  }
  EXPECT_GT(printed.size(), 0u) << "no stage finished before any kill; the moments are too short";
}

TEST(KillTest, TwoCopiesOnOneFolderLoseNothingBecauseTheSecondIsRefused) {
  zolvani::testing::TempDir data;
  Game first(data.Path(), 1);
  // Gives the first copy time to start and take the folder before the second one tries.
  first.Run(0.3);
  Game second(data.Path(), 2);
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_NE(second.err.find("another copy of the game is using the data folder"), std::string::npos)
      << second.err;
  EXPECT_TRUE(second.out.empty());
  first.Run(1.0);
  first.Kill();
  engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
  for (auto [type, score] : first.Scores())
    EXPECT_GE(prefs.GetInt(std::to_string(type) + "_total", 0), score) << "type " << type;
}

TEST(KillTest, AStoreHeldExclusivelyAtStartKeepsEveryCountAndSavesThemOnceLetGo) {
  zolvani::testing::TempDir data;
  const std::string store = data.Path() + "/prefs.sqlite3";
  {
    // The inner scope closes this connection before the other program locks the file.
    engine::PlayerPrefs prefs(store);
    prefs.SetInt("1_total", 5);
    ASSERT_TRUE(prefs.Save());
  }
  // Another program in SQLite's exclusive locking mode: once it has written, it keeps the file locked.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  Game game(data.Path(), 7);
  game.Run(2.0);
  // On a busy machine a stage may take longer: the store stays held until one has ended.
  for (int wait = 0; wait < 300 && game.Scores().empty(); ++wait) game.Run(0.1);
  // Copied before the lock is let go, so these scores come from stages that ended while the store
  // was held.
  const std::map<int, int> whileHeld = game.Scores();
  sqlite3_close(other);
  // Time for the game to save what it had to hold back.
  game.Run(3.0);
  game.Kill();
  EXPECT_GT(whileHeld.size(), 0u) << "the game waited on the lock instead of playing\n" << game.err;
  // Counts every occurrence, as the message should come once however many saves the lock holds up.
  size_t said = 0;
  for (size_t at = game.err.find("locked by another program"); at != std::string::npos;
       at = game.err.find("locked by another program", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << game.err;
  engine::PlayerPrefs prefs(store);
  const std::map<int, int> printed = game.Scores();
  for (int type = 1; type <= 4; ++type) {
    // Type 1 starts from the 5 stored above. If the game printed 12 for it, the store must hold
    // between 5 + 12 = 17 and 17 + 40 = 57.
    const int before = type == 1 ? 5 : 0;
    auto it = printed.find(type);
    const int score = it == printed.end() ? 0 : it->second;
    // Every count printed, those of the stages played while the store was held among them.
    EXPECT_GE(prefs.GetInt(std::to_string(type) + "_total", 0), before + score) << "type " << type;
    EXPECT_LE(prefs.GetInt(std::to_string(type) + "_total", 0), before + score + 40) << "type " << type;
  }
}

}  // namespace
