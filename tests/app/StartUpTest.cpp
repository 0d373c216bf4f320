/*
 * Starts the game inside the test process through Main and judges it by its exit code, its error
 * output and what it leaves on disk. RunGame points each start at a temporary data folder and
 * captures the error output, while EnvVar keeps changes to the environment within one test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "GameHarness.h"
#include "app/App.h"
#include "engine/PlayerPrefs.h"

namespace {

// Sets or removes an environment variable for the length of a scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name(name) {
    // Copied into a string, because the text getenv points to may change or vanish with the next
    // setenv or unsetenv.
    if (const char* old = getenv(name)) before = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // The optional tells a variable that was unset from one that was empty, so each goes back to
  // what it was.
  ~EnvVar() { before ? setenv(name, before->c_str(), 1) : unsetenv(name); }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals used here
  // do.
  const char* name;
  std::optional<std::string> before;
};

int RunGame(std::vector<std::string> args, const std::string& data, std::string& err) {
  args.insert(args.end(), {"--data-dir", data});
  ::testing::internal::CaptureStderr();
  int code = zolvani::Main(args);
  err = ::testing::internal::GetCapturedStderr();
  return code;
}

TEST(StartUpTest, AHeadlessScreenshotHasTheSizeAskedFor) {
  const std::pair<int, int> sizes[] = {{800, 600}, {540, 960}, {720, 1280}};
  for (auto [w, h] : sizes) {
    zolvani::testing::TempDir data;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string png = data.Path() + "/shot.png";
    std::string err;
    ASSERT_EQ(
        RunGame({"--headless", "--window", size, "--frames", "2", "--screenshot", png}, data.Path(), err), 0)
        << err;
    std::ifstream in(png, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, 4 bytes
    // each, so the width is at 16 and the height at 20, high byte first. Bytes 0, 0, 3, 32 give 3
    // * 256 + 32 = 800. If the file is missing, the zeros stay and the check fails.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
      return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), w) << size;
    EXPECT_EQ(be32(20), h) << size;
  }
}

TEST(StartUpTest, AWindowWithoutADisplaySaysSoInsteadOfRunningUnseen) {
  // All three must go: a display in the tester's session, or a driver chosen by name, could let
  // SDL open its video after all.
  EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  zolvani::testing::TempDir data;
  std::string err;
  EXPECT_EQ(RunGame({"--frames", "2"}, data.Path(), err), 1);
  EXPECT_NE(err.find("no display (try --headless)"), std::string::npos) << err;
}

}  // namespace

namespace {

// A store written by an earlier version kept one row of misses per question and language shown; the
// game's start merges them into one per question before any screen reads them, and drops nothing.
TEST(StartUpTest, TheMissesOfAnEarlierVersionAreMergedAtStart) {
  zolvani::testing::TempDir data;
  {
    engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
    prefs.Queue(
        "CREATE TABLE misses(bank TEXT NOT NULL, quiz_type INTEGER NOT NULL, question TEXT NOT NULL, "
        "answer TEXT NOT NULL, times_missed INTEGER NOT NULL, times_right_since INTEGER NOT NULL, "
        "last_seen INTEGER NOT NULL, PRIMARY KEY(bank, quiz_type, question)) WITHOUT ROWID",
        {});
    // One question stored under its English and its Japanese text. The text is part of the old
    // key, so both rows can exist side by side.
    prefs.Queue(
        "INSERT INTO misses VALUES('', 3, 'Sodium', 'Na', 5, 1, 100), ('', 3, 'ナトリウム', 'Na', 2, 0, 200)",
        {});
    // Queued statements must be saved, and the store closed by the end of the scope, before the
    // game opens it.
    ASSERT_TRUE(prefs.Save());
  }
  std::string err;
  ASSERT_EQ(RunGame({"--headless", "--frames", "2"}, data.Path(), err), 0) << err;
  engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
  EXPECT_FALSE(prefs.HasTable("misses"));
  std::vector<engine::PlayerPrefs::Row> rows;
  prefs.Query("SELECT symbol, times_missed FROM missed_questions", {},
              [&](const engine::PlayerPrefs::Row& row) { rows.push_back(row); });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[0][0]), "Na");
  // The misses of both old rows are added: 5 + 2 = 7.
  EXPECT_EQ(std::get<std::int64_t>(rows[0][1]), 7);
}

}  // namespace
