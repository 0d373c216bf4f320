/*
 * Checks the SQL statements that PlayerPrefs can queue beside its keys. Queue holds a statement
 * with its bound values, Save writes the waiting statements and keys together, and Query reads
 * rows back through a callback. The tests follow that path through a normal save, refused
 * statements, a locked database and closing without a save. Each works on a database in its own
 * folder and collects the reported lines in log, so it can also check what was said and how often.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

const char* const CREATE = "CREATE TABLE IF NOT EXISTS words(word TEXT PRIMARY KEY, n INTEGER NOT NULL)";
const char* const ADD =
    "INSERT INTO words(word, n) VALUES(?1, ?2) ON CONFLICT(word) DO UPDATE SET n = n + excluded.n";
// The fixed order lets results be compared with a plain list.
const char* const ALL = "SELECT word, n FROM words ORDER BY word";

// Rows beside the keys: a store on its own folder, and the lines it reported.
class PlayerPrefsRows : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart; the folder is cleared first in case
    // an earlier run left it behind.
    dir = fs::temp_directory_path() / ("zv_rows_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<PlayerPrefs> Open() {
    // The callback holds this fixture, so a store must not outlive it.
    return std::make_unique<PlayerPrefs>(path, [this](const std::string& line) { log.push_back(line); });
  }
  static std::vector<std::pair<std::string, std::int64_t>> Words(const PlayerPrefs& prefs) {
    std::vector<std::pair<std::string, std::int64_t>> got;
    prefs.Query(ALL, {}, [&](const PlayerPrefs::Row& row) {
      // std::get throws if a column comes back as another type, so this also checks that text and
      // numbers keep theirs.
      got.emplace_back(std::get<std::string>(row[0]), std::get<std::int64_t>(row[1]));
    });
    return got;
  }

  fs::path dir;
  std::string path;
  std::vector<std::string> log;
};

TEST_F(PlayerPrefsRows, QueuedRowsAreWrittenWithTheKeysInOneSaveAndBoundAsTheyAre) {
  // Texts that would change a statement if they were spliced into it.
  const std::vector<std::string> words = {"O'Neil", "x'); DROP TABLE prefs; --", "水素", "?1", ""};
  {
    auto prefs = Open();
    prefs->SetInt("1_total", 3);
    prefs->Queue(CREATE, {});
    for (const auto& w : words) prefs->Queue(ADD, {w, std::int64_t{2}});
    prefs->Queue(ADD, {words[0], std::int64_t{5}});
    // One key, the table, five words and the second count for the first word: 8 waiting.
    EXPECT_EQ(prefs->Unsaved(), 1u + 1u + words.size() + 1u);
    EXPECT_FALSE(prefs->HasTable("words")) << "nothing reaches the database before the save";
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(prefs->Unsaved(), 0u);
  }
  // The first store is closed by now, so what is read here comes from the file.
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("1_total"), 3);
  EXPECT_TRUE(reopened->HasTable("words"));
  EXPECT_TRUE(reopened->HasTable("prefs"));
  auto got = Words(*reopened);
  ASSERT_EQ(got.size(), words.size());
  // O'Neil was queued twice, 2 + 5; the others, the empty text included, once.
  for (const auto& [word, n] : got) EXPECT_EQ(n, word == "O'Neil" ? 7 : 2) << word;
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PlayerPrefsRows, AStatementTheDatabaseRefusesIsDroppedAndTheRestIsSaved) {
  auto prefs = Open();
  prefs->Queue(CREATE, {});
  // The refused statements stand between good ones: undoing the whole save would lose the table,
  // and stopping at the first error would lose the word and the key.
  prefs->Queue("INSERT INTO no_such_table VALUES(?1)", {std::int64_t{1}});
  prefs->Queue("THIS IS NOT SQL", {});
  prefs->Queue(ADD, {std::string("kept"), std::int64_t{1}});
  prefs->SetInt("2_total", 9);
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(prefs->Unsaved(), 0u);
  EXPECT_EQ(Words(*prefs), (std::vector<std::pair<std::string, std::int64_t>>{{"kept", 1}}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("no such table"), std::string::npos) << log[0];
  // A failing query says so and gives no rows.
  log.clear();
  int rows = 0;
  EXPECT_FALSE(prefs->Query("SELECT * FROM nowhere", {}, [&](const PlayerPrefs::Row&) { ++rows; }));
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PlayerPrefsRows, TheSameRefusalIsSaidOnceHoweverOftenItComesBack) {
  // A table of the game's with other columns than the game writes: every answer queues a statement that
  // the database refuses, and every screen that lists misses runs a query that fails.
  auto prefs = Open();
  prefs->Queue("CREATE TABLE misses(other TEXT)", {});
  // Saved on its own, so that the table with the wrong column exists before the inserts below.
  ASSERT_TRUE(prefs->Save());
  for (int stage = 0; stage < 3; ++stage) {
    // The 60 inserts differ only in their bound value and share one statement text, so they count
    // as one cause; the failing query is the other.
    for (int answer = 0; answer < 20; ++answer)
      prefs->Queue("INSERT INTO misses(question) VALUES(?1)", {std::string("q") + std::to_string(answer)});
    prefs->SetInt("1_total", stage);
    EXPECT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->Query("SELECT question FROM misses", {}, {}));
  }
  EXPECT_EQ(log.size(), 2u) << "one line per cause";
  EXPECT_EQ(prefs->GetInt("1_total"), 2);
}

TEST_F(PlayerPrefsRows, RowsWaitWithTheKeysWhileAnotherProgramHoldsTheLock) {
  auto prefs = Open();
  prefs->Queue(CREATE, {});
  prefs->Queue(ADD, {std::string("waiting"), std::int64_t{1}});
  prefs->SetInt("3_total", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Holds the database from a second connection, so the store cannot write until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(prefs->Save());
  EXPECT_EQ(prefs->Unsaved(), 3u) << "neither the key nor the rows may be lost";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same waiting work goes through on the second try, without being queued again.
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(Words(*prefs), (std::vector<std::pair<std::string, std::int64_t>>{{"waiting", 1}}));
  EXPECT_EQ(prefs->GetInt("3_total"), 1);
}

TEST_F(PlayerPrefsRows, RowsQueuedAtClosingAreSavedAndAStoreWithoutADatabaseQueuesNothing) {
  {
    auto prefs = Open();
    prefs->Queue(CREATE, {});
    prefs->Queue(ADD, {std::string("last"), std::int64_t{4}});
  }
  // No Save was called above: destroying the store wrote the rows.
  EXPECT_EQ(Words(*Open()), (std::vector<std::pair<std::string, std::int64_t>>{{"last", 4}}));

  PlayerPrefs memory("");
  memory.Queue(CREATE, {});
  EXPECT_EQ(memory.Unsaved(), 0u);
  EXPECT_FALSE(memory.Query(ALL, {}, {}));
  EXPECT_FALSE(memory.HasTable("words"));
}

}  // namespace
