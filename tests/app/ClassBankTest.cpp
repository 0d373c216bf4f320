#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "app/App.h"
#include "app/WebHooks.h"
#include "engine/PlayerPrefs.h"
#include "quiz/QuestionBank.h"

namespace {

struct Outcome {
  std::string out;  // what the game printed, both streams
  int status = -1;
};

// One headless autoplay stage of the game, as the command line would start it.
Outcome Play(const std::string& bank, const std::string& dataDir) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Outcome run;
  run.status =
      zolvani::Main({"--bank", bank, "--headless", "--autoplay", "--quiz-type", "1", "--data-dir", dataDir});
  run.out = ::testing::internal::GetCapturedStdout();
  run.out += ::testing::internal::GetCapturedStderr();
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

  Outcome own = Play(fixtures + "class.txt", data.Path());
  ASSERT_EQ(own.status, 0) << own.out;
  EXPECT_NE(own.out.find("questions from"), std::string::npos) << own.out;
  const int hits = Score(own.out);
  ASSERT_GT(hits, 0) << own.out;

  Outcome broken = Play(fixtures + "broken.txt", data.Path());
  ASSERT_EQ(broken.status, 0) << broken.out;
  EXPECT_NE(broken.out.find("cannot be played"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("broken.txt:2:"), std::string::npos) << "the reasons are given: " << broken.out;

  engine::PlayerPrefs prefs(data.Path() + "/prefs.sqlite3");
  EXPECT_EQ(prefs.GetInt("bank_class/1_total"), hits);
  EXPECT_EQ(prefs.GetInt("1_total"), Score(broken.out)) << "the refused bank played the shipped questions";
}

// The page's file picker: a bank that can be played is kept in the data folder as its class bank
// and used; one that cannot leaves both the bank in use and the kept file as they were.
TEST(ClassBank, ABankChosenInThePageIsKeptWhenGoodAndRefusedWithItsReasonsWhenNot) {
  zolvani::testing::GameHarness h;
  zolvani::testing::TempDir data;
  const std::string fixtures = ZOLVANI_FIXTURES_DIR "/banks/";
  const std::string kept = data.Path() + "/" + zolvani::QuestionBank::CLASS_BANK_FILE;
  auto text = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  zolvani::QuestionBank::UseShipped();

  EXPECT_EQ(zolvani::UseChosenBank(fixtures + "class.txt", data.Path()), "");
  EXPECT_EQ(zolvani::QuestionBank::Name(), zolvani::QuestionBank::CLASS_BANK_FILE);
  EXPECT_EQ(text(kept), text(fixtures + "class.txt"));

  const std::string why = zolvani::UseChosenBank(fixtures + "broken.txt", data.Path());
  EXPECT_NE(why.find("broken.txt:2:"), std::string::npos) << why;
  EXPECT_EQ(zolvani::QuestionBank::Name(), zolvani::QuestionBank::CLASS_BANK_FILE) << "the good bank stays";
  EXPECT_EQ(text(kept), text(fixtures + "class.txt")) << "the refused bank overwrote the kept one";

  EXPECT_NE(zolvani::UseChosenBank(data.Path() + "/missing.txt", data.Path()), "");
  // Choosing the kept file itself uses it again.
  EXPECT_EQ(zolvani::UseChosenBank(kept, data.Path()), "");
  zolvani::QuestionBank::UseShipped();
}

}  // namespace
