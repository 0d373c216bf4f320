#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "GameHarness.h"
#include "engine/PlayerPrefs.h"

namespace {

struct Outcome {
  std::string out;  // stdout and stderr together
  int status = -1;
};

Outcome Play(const std::string& args) {
  Outcome run;
  const std::string command = std::string(ZOLVANI_BINARY_DIR) + "/zolvani " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> chunk{};
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.out.append(chunk.data(), n);
  run.status = pclose(pipe);
  return run;
}

// The score of the result line: "score S/W".
int Score(const std::string& out) {
  auto at = out.find("score ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
}

TEST(ClassBank, AutoplayPlaysTheClassBankAndCountsItApart) {
  zolvani::testing::TempDir data;
  const std::string fixtures = ZOLVANI_FIXTURES_DIR "/banks/";
  const std::string common = " --headless --autoplay --quiz-type 1 --data-dir " + data.Path();

  Outcome own = Play("--bank " + fixtures + "class.txt" + common);
  ASSERT_EQ(own.status, 0) << own.out;
  EXPECT_NE(own.out.find("questions from"), std::string::npos) << own.out;
  const int hits = Score(own.out);
  ASSERT_GT(hits, 0) << own.out;

  Outcome broken = Play("--bank " + fixtures + "broken.txt" + common);
  ASSERT_EQ(broken.status, 0) << broken.out;
  EXPECT_NE(broken.out.find("cannot be played"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("broken.txt:2:"), std::string::npos) << "the reasons are given: " << broken.out;

  engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
  EXPECT_EQ(prefs.GetInt("bank_class/1_total"), hits);
  EXPECT_EQ(prefs.GetInt("1_total"), Score(broken.out)) << "the refused bank played the shipped questions";
}

}  // namespace
