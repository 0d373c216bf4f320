#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GameHarness.h"
#include "app/WebHooks.h"
#include "core/SettingsData.h"

namespace {

// The questions a stage draws for a seed (the first piece, type 1, in English), as the browser's hook
// lists them.
std::string StageQuestionsOf(uint64_t seed) {
  zolvani::testing::GameHarness::Options options;
  options.seed = seed;
  options.language = "en";
  zolvani::testing::GameHarness game(options);
  auto& settings = zolvani::SettingsData::Entity();
  settings.selectedMusicNo = 0;
  settings.selectedQuizType = 1;
  settings.isJapanese = false;
  EXPECT_TRUE(game.LoadScene("ModeBScene"));
  game.Step();
  return zolvani::StageQuestions();
}

// Seed 1's stage asks what the fixture holds, which the browser test holds the browser's stage to:
// the same seed asks the same questions on the desktop and in a browser. A change of the draw, of
// the bank or of the first piece's chart changes them; then write the fixture again from
// StageQuestionsOf(1) (and say why in the commit).
TEST(StageQuestions, ASeedsStageAsksTheFixturesQuestions) {
  const std::string questions = StageQuestionsOf(1);
  ASSERT_FALSE(questions.empty());
  std::ifstream in(ZOLVANI_ASSETS_DIR "/../tests/fixtures/stage-questions-seed1.txt", std::ios::binary);
  const std::string pinned{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(questions, pinned);
  EXPECT_NE(StageQuestionsOf(2), questions);
  zolvani::SettingsData::ResetForTests();
}

}  // namespace
