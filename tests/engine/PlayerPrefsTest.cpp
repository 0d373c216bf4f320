#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <variant>

#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, and the log lines the store wrote.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("zv_prefs_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<PlayerPrefs> Open(const std::string& at) {
    return std::make_unique<PlayerPrefs>(at, [this](const std::string& line) { logLines.push_back(line); });
  }
  std::unique_ptr<PlayerPrefs> Open() { return Open(file); }

  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string n = entry.path().filename().string();
      if (n.starts_with("prefs.db.damaged-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
        found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir;
  std::string file;
  std::vector<std::string> logLines;
};

// "<name>.damaged-YYYYMMDD-HHMMSS" (std::regex is avoided: GCC warns inside it in sanitizer builds).
bool IsDamagedCopyName(const std::string& name) {
  const std::string prefix = "prefs.db.damaged-";
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 15) return false;
  for (size_t i = 0; i < 15; ++i) {
    char c = name[prefix.size() + i];
    if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs fixed SQL straight on a file, to set up what another program (or a broken disk) left there.
void RawSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST_F(PlayerPrefsTest, FreshStoreGivesDefaultsAndHasNoKeys) {
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("Settings_Vibration", 1), 1);
  EXPECT_EQ(prefs->GetInt("1_total"), 0);
  EXPECT_FLOAT_EQ(prefs->GetFloat("Settings_BGMVolume", 0.5f), 0.5f);
  EXPECT_FALSE(prefs->HasKey("Settings_BGMVolume"));
  EXPECT_TRUE(logLines.empty());
}

using Stored = std::variant<int, float>;
struct RoundTripCase {
  std::string key;
  Stored value;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripExactlyThroughTheDisk) {
  // Keys with quotes and SQL in them catch any statement built from text.
  const std::vector<RoundTripCase> cases = {
      {"Music_0_isUnLock", 1}, {"1_20261223", 0},    {"negative", -1},
      {"smallest", INT_MIN},   {"largest", INT_MAX}, {"Settings_SEVolume", 0.3f},
      {"tiny", 1e-30f},        {"huge", -FLT_MAX},   {"it's'; DROP TABLE prefs; --", 42},
      {"日本語", 0.75f},
  };
  {
    auto prefs = Open();
    for (const auto& c : cases) {
      if (const int* i = std::get_if<int>(&c.value)) {
        prefs->SetInt(c.key, *i);
      } else {
        prefs->SetFloat(c.key, std::get<float>(c.value));
      }
    }
    ASSERT_TRUE(prefs->Save());
  }
  auto reopened = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(reopened->HasKey(c.key));
    if (const int* i = std::get_if<int>(&c.value)) {
      EXPECT_EQ(reopened->GetInt(c.key, 12345), *i);
    } else {
      EXPECT_EQ(reopened->GetFloat(c.key, 12345.f), std::get<float>(c.value));  // bit for bit
    }
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(PlayerPrefsTest, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
  {
    auto prefs = Open();
    prefs->SetFloat("volume", 0.25f);
    prefs->SetInt("count", 3);
    EXPECT_EQ(prefs->GetInt("volume", 9), 9);
    EXPECT_FLOAT_EQ(prefs->GetFloat("count", 0.5f), 0.5f);
    ASSERT_TRUE(prefs->Save());
  }
  // The kind is stored too, not guessed from the value on load.
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("volume", 9), 9);
  EXPECT_FLOAT_EQ(reopened->GetFloat("volume", 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(reopened->GetFloat("count", 0.5f), 0.5f);
  EXPECT_EQ(reopened->GetInt("count", 9), 3);
  // Setting the other type replaces the value.
  reopened->SetInt("volume", 1);
  EXPECT_EQ(reopened->GetInt("volume", 9), 1);
  EXPECT_FLOAT_EQ(reopened->GetFloat("volume", 0.5f), 0.5f);
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesAtOnceAndFromDiskOnSave) {
  {
    auto prefs = Open();
    prefs->SetInt("keep", 1);
    prefs->SetInt("gone", 2);
    ASSERT_TRUE(prefs->Save());
  }
  {
    auto prefs = Open();
    ASSERT_TRUE(prefs->HasKey("gone"));
    prefs->DeleteKey("gone");
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(prefs->GetInt("gone", 7), 7);
    prefs->DeleteKey("never-there");  // harmless
    ASSERT_TRUE(prefs->Save());
  }
  auto reopened = Open();
  EXPECT_FALSE(reopened->HasKey("gone"));
  EXPECT_FALSE(reopened->HasKey("never-there"));
  EXPECT_EQ(reopened->GetInt("keep"), 1);
}

TEST_F(PlayerPrefsTest, SetIsBufferedUntilSaveAndSaveIsOnDiskWhenItReturns) {
  auto writer = Open();
  writer->SetInt("1_total", 5);
  EXPECT_EQ(writer->GetInt("1_total"), 5);  // visible to reads at once
  EXPECT_FALSE(Open()->HasKey("1_total"));  // but not written yet

  ASSERT_TRUE(writer->Save());
  // The writer is still alive: what the reader sees was put there by Save itself.
  EXPECT_EQ(Open()->GetInt("1_total"), 5);
  EXPECT_TRUE(writer->Save());  // nothing pending is still a success
}

// The engine calls Retry every frame. A commit waits for the disk, so rows queued in play (the stage's
// misses) must wait for the Save at the stage's end; a key set without a Save is written by the next
// Retry, and a failed save is tried again.
TEST_F(PlayerPrefsTest, RetryLeavesQueuedRowsToTheNextSaveAndWritesKeysLeftUnsaved) {
  auto prefs = Open();
  prefs->Queue("CREATE TABLE IF NOT EXISTS words(word TEXT)", {});
  prefs->Queue("INSERT INTO words VALUES(?1)", {std::string("argon")});
  for (int frame = 0; frame < 3; ++frame) prefs->Retry();
  EXPECT_EQ(prefs->Unsaved(), 2u);
  EXPECT_EQ(prefs->Saves(), 0u) << "a frame committed queued rows";
  EXPECT_FALSE(Open()->HasTable("words"));
  ASSERT_TRUE(prefs->Save());
  EXPECT_TRUE(Open()->HasTable("words"));

  prefs->SetFloat("Settings_SEVolume", 0.3f);
  prefs->Retry();
  EXPECT_EQ(prefs->Unsaved(), 0u);
  EXPECT_FLOAT_EQ(Open()->GetFloat("Settings_SEVolume"), 0.3f);
  EXPECT_EQ(prefs->Saves(), 2u);
}

TEST_F(PlayerPrefsTest, DestroyingWithoutSaveStillKeepsProgress) {
  {
    auto prefs = Open();
    prefs->SetInt("Music_9_isUnLock", 1);
    prefs->SetFloat("Settings_BGMVolume", 0.8f);
    prefs->DeleteKey("nothing");
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Music_9_isUnLock"), 1);
  EXPECT_FLOAT_EQ(reopened->GetFloat("Settings_BGMVolume", 0.5f), 0.8f);
}

TEST_F(PlayerPrefsTest, TwoCopiesOnOneFileKeepEachOthersKeys) {
  {
    auto prefs = Open();
    prefs->SetInt("shared", 1);
    ASSERT_TRUE(prefs->Save());
  }
  // Both copies loaded the same state; each then saves only its own change.
  auto first = Open();
  auto second = Open();
  first->SetInt("1_total", 10);
  first->SetInt("shared", 5);  // second still holds the old 1 in memory, and must not write it back
  second->SetInt("2_total", 20);
  ASSERT_TRUE(first->Save());
  ASSERT_TRUE(second->Save());
  first->SetFloat("Settings_SEVolume", 0.1f);
  ASSERT_TRUE(first->Save());
  first.reset();
  second.reset();

  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("shared"), 5);
  EXPECT_EQ(reopened->GetInt("1_total"), 10);
  EXPECT_EQ(reopened->GetInt("2_total"), 20);
  EXPECT_FLOAT_EQ(reopened->GetFloat("Settings_SEVolume"), 0.1f);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheChangesForTheNextOne) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->Save());
  prefs->SetInt("1_total", 8);

  // Another program holds the write lock past the busy timeout.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(prefs->Save());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("could not be saved"), std::string::npos) << logLines[0];

  EXPECT_EQ(prefs->GetInt("1_total"), 8);
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(Open()->GetInt("1_total"), 8);
}

TEST_F(PlayerPrefsTest, MissingFoldersAreCreated) {
  std::string deep = (dir / "a" / "b" / "prefs.db").string();
  {
    auto prefs = Open(deep);
    prefs->SetInt("x", 1);
    ASSERT_TRUE(prefs->Save());
  }
  EXPECT_TRUE(fs::exists(deep));
  EXPECT_EQ(Open(deep)->GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, UnusablePlaceLogsOnceAndKeepsWorkingInMemory) {
  // A regular file where the folder should be, and a folder where the file should be: neither can be
  // made into a database, whoever runs the test.
  WriteBytes(dir / "blocker", "x");
  fs::create_directories(dir / "taken.db");
  for (const auto& place : {dir / "blocker" / "prefs.db", dir / "taken.db"}) {
    SCOPED_TRACE(place.string());
    logLines.clear();
    auto prefs = Open(place.string());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(place.string()), std::string::npos) << logLines[0];

    prefs->SetInt("1_total", 3);
    EXPECT_EQ(prefs->GetInt("1_total"), 3);
    EXPECT_FALSE(prefs->Save());
    EXPECT_FALSE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(logLines.size(), 1u);  // failing saves do not repeat the message
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken.db"));  // nothing was moved aside
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(PlayerPrefsTest, EmptyPathIsInMemoryOnly) {
  auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  auto prefs = Open("");
  prefs->SetInt("a", 1);
  EXPECT_EQ(prefs->GetInt("a"), 1);
  EXPECT_FALSE(prefs->Save());
  prefs.reset();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), before);
  EXPECT_TRUE(logLines.empty());
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& file)> damage;
};

class DamagedPrefsTest : public PlayerPrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPrefsTest, IsMovedAsideWithOneLogLineAndTheStoreStartsEmpty) {
  GetParam().damage(file);
  const std::string original = ReadBytes(file);

  auto prefs = Open();
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find(file), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("damaged"), std::string::npos) << logLines[0];

  auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  std::string copyName = copies[0].filename().string();
  EXPECT_TRUE(IsDamagedCopyName(copyName)) << copyName;
  // Moved, not rewritten: the player's data can be rescued.
  EXPECT_TRUE(ReadBytes(copies[0]) == original);
  EXPECT_NE(logLines[0].find(copyName), std::string::npos) << logLines[0];

  EXPECT_FALSE(prefs->HasKey("Music_0_isUnLock"));
  EXPECT_EQ(prefs->GetInt("Settings_Laungage", 1), 1);

  // The fresh database works and opens cleanly next time.
  prefs->SetInt("Music_0_isUnLock", 1);
  ASSERT_TRUE(prefs->Save());
  prefs.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Music_0_isUnLock"), 1);
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

void WriteManyKeys(const std::string& file) {
  PlayerPrefs prefs(file, [](const std::string&) {});
  for (int i = 0; i < 400; ++i)
    prefs.SetInt("a_rather_long_key_so_the_table_spans_pages_" + std::to_string(i), i);
  ASSERT_TRUE(prefs.Save());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedPrefsTest,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](const std::string& file) {
                     std::string junk;
                     for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
                     WriteBytes(file, junk);
                   }},
        DamageCase{"TruncatedDatabase",
                   [](const std::string& file) {
                     WriteManyKeys(file);
                     auto size = fs::file_size(file);
                     ASSERT_GT(size, 3 * 4096u);
                     fs::resize_file(file, size / 2);
                   }},
        DamageCase{"CutInsideTheHeader",
                   [](const std::string& file) {
                     WriteManyKeys(file);
                     fs::resize_file(file, 60);
                   }},
        DamageCase{"HeaderGarbageWithALeftoverLog",
                   [](const std::string& file) {
                     // A cut header with a log of later changes beside it: the fresh file must start
                     // empty, not with the old log laid over it.
                     std::string log = file + "-wal";
                     sqlite3* db = nullptr;
                     ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                     sqlite3_exec(db,
                                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                  "value) WITHOUT ROWID; PRAGMA wal_checkpoint(TRUNCATE);"
                                  "INSERT INTO prefs VALUES('Music_0_isUnLock', 0, 1);",
                                  nullptr, nullptr, nullptr);
                     std::string frames = ReadBytes(log);
                     sqlite3_close(db);
                     ASSERT_GT(frames.size(), 1000u);
                     std::string bytes = ReadBytes(file);
                     bytes.replace(0, 100, std::string(100, 'x'));
                     WriteBytes(file, bytes);
                     WriteBytes(log, frames);
                   }},
        DamageCase{
            "OtherProgramsDatabase",
            [](const std::string& file) { RawSql(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        DamageCase{
            "PrefsTableWithOtherColumns",
            [](const std::string& file) { RawSql(file, "CREATE TABLE prefs(key TEXT, value REAL)"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The number of a page of `table` of the kind asked for ("leaf"), by SQLite's own page map.
int PageOf(const std::string& file, const char* table, const char* kind) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(
      db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno LIMIT 1 OFFSET 3", -1,
      &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, kind, -1, SQLITE_STATIC);
  int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return page;
}

TEST_F(PlayerPrefsTest, ADamagedStoreKeepsWhatCanStillBeReadAndSaysWhat) {
  {
    auto prefs = Open();
    prefs->SetInt("1_total", 18);
    prefs->SetInt("Music_9_isUnLock", 1);
    prefs->SetFloat("Settings_BGMVolume", 0.25f);
    prefs->Queue("CREATE TABLE misses(question TEXT PRIMARY KEY, times INTEGER) WITHOUT ROWID", {});
    for (int i = 0; i < 2000; ++i)
      prefs->Queue("INSERT INTO misses VALUES(?1, ?2)",
                   {"question number " + std::to_string(100000 + i), std::int64_t{i % 7}});
    ASSERT_TRUE(prefs->Save());
  }
  // One page of the misses spoilt, as a failing disk leaves it; the keys' pages are sound.
  const int page = PageOf(file, "misses", "leaf");
  ASSERT_GT(page, 2);
  std::string bytes = ReadBytes(file);
  const size_t pageSize = 4096;
  ASSERT_GE(bytes.size(), page * pageSize);
  for (size_t i = (page - 1) * pageSize; i < page * pageSize; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  WriteBytes(file, bytes);

  auto prefs = Open();
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("were damaged"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("3 saved value(s)"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("the rest of misses unreadable"), std::string::npos) << logLines[0];
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_TRUE(ReadBytes(DamagedCopies()[0]) == bytes) << "set aside exactly as it was";
  EXPECT_EQ(prefs->GetInt("1_total"), 18);
  EXPECT_EQ(prefs->GetInt("Music_9_isUnLock"), 1);
  EXPECT_FLOAT_EQ(prefs->GetFloat("Settings_BGMVolume"), 0.25f);
  prefs.reset();

  // Kept on disk, in a store that now opens cleanly.
  logLines.clear();
  auto reopened = Open();
  EXPECT_TRUE(logLines.empty()) << logLines.front();
  EXPECT_EQ(reopened->GetInt("1_total"), 18);
  std::int64_t rows = 0;
  reopened->Query("SELECT count(*) FROM misses", {},
                  [&](const PlayerPrefs::Row& r) { rows = std::get<std::int64_t>(r[0]); });
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 2000);
}

TEST_F(PlayerPrefsTest, OddRowsReadAsAbsentWithoutLosingTheRest) {
  {
    auto prefs = Open();
    prefs->SetInt("good", 4);
    ASSERT_TRUE(prefs->Save());
  }
  RawSql(file,
         "INSERT INTO prefs(key, kind, value) VALUES('text', 0, 'hello'), ('unknown', 7, 1), "
         "('too_big', 0, 99999999999)");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("good"), 4);
  for (const char* key : {"text", "unknown", "too_big"}) EXPECT_FALSE(prefs->HasKey(key)) << key;
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(DamagedCopies().empty());
  // Writing an odd key replaces it.
  prefs->SetInt("text", 2);
  ASSERT_TRUE(prefs->Save());
  prefs.reset();
  EXPECT_EQ(Open()->GetInt("text"), 2);
}

}  // namespace

namespace {

// Another program (a backup tool, an open sqlite3 shell) holding the write lock.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherWriter() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

 private:
  sqlite3* db = nullptr;
};

double MillisecondsOf(const std::function<void()>& call) {
  auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(PlayerPrefsTest, ALockedStoreNeverHoldsUpAFrameAndTheSaveIsRetriedLater) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->Save());
  prefs->SetInt("1_total", 12);
  {
    OtherWriter other(file);
    bool saved = true;
    EXPECT_LT(MillisecondsOf([&] { saved = prefs->Save(); }), 50.0) << "a save waited on the lock";
    EXPECT_FALSE(saved);
    EXPECT_LT(MillisecondsOf([&] { prefs->Retry(); }), 50.0);
    EXPECT_EQ(prefs->Unsaved(), 1u);
  }
  // Before the retry is due nothing is tried; once it is, the kept change reaches the disk.
  prefs->Retry();
  EXPECT_EQ(prefs->Unsaved(), 1u);
  std::this_thread::sleep_for(PlayerPrefs::RETRY_EVERY + std::chrono::milliseconds(20));
  prefs->Retry();
  EXPECT_EQ(prefs->Unsaved(), 0u);
  EXPECT_EQ(Open()->GetInt("1_total"), 12);
  ASSERT_EQ(logLines.size(), 2u);
  EXPECT_NE(logLines[0].find("could not be saved"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[1].find("saved again"), std::string::npos) << logLines[1];
}

TEST_F(PlayerPrefsTest, AStoreHeldExclusivelyAtStartOpensAtOnceKeepsChangesAndSavesOnceLetGo) {
  {
    auto prefs = Open();
    prefs->SetInt("1_total", 18);
    ASSERT_TRUE(prefs->Save());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  std::unique_ptr<PlayerPrefs> prefs;
  EXPECT_LT(MillisecondsOf([&] { prefs = Open(); }), 1000.0) << "the start waited on the lock";
  EXPECT_EQ(prefs->GetInt("1_total"), 18) << "the saved progress, from a copy";
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("locked by another program"), std::string::npos) << logLines[0];
  prefs->SetInt("1_total", 21);
  prefs->Queue("CREATE TABLE IF NOT EXISTS words(word TEXT)", {});
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::this_thread::sleep_for(PlayerPrefs::RETRY_EVERY + std::chrono::milliseconds(10));
    EXPECT_LT(MillisecondsOf([&] { prefs->Retry(); }), 50.0) << "a retry held up a frame";
    EXPECT_EQ(prefs->Unsaved(), 2u);
  }
  sqlite3_close(other);
  std::this_thread::sleep_for(PlayerPrefs::RETRY_EVERY + std::chrono::milliseconds(10));
  prefs->Retry();
  EXPECT_EQ(prefs->Unsaved(), 0u);
  EXPECT_EQ(prefs->GetInt("1_total"), 21);
  EXPECT_TRUE(prefs->HasTable("words"));
  prefs.reset();
  EXPECT_EQ(Open()->GetInt("1_total"), 21);
}

TEST_F(PlayerPrefsTest, ASaveThatStillFailsAtExitSaysSoInOneLine) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->Save());
  prefs->SetInt("1_total", 4);
  prefs->SetInt("1_20260101", 4);
  OtherWriter other(file);
  EXPECT_FALSE(prefs->Save());
  logLines.clear();
  prefs.reset();
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("2 unsaved change(s) are lost at exit"), std::string::npos) << logLines[0];
  EXPECT_EQ(logLines[0].find('\n'), std::string::npos);
}

TEST_F(PlayerPrefsTest, ALockReleasedWhileClosingStillGetsTheLastSave) {
  auto prefs = Open();
  ASSERT_TRUE(prefs->Save());
  prefs->SetInt("2_total", 9);
  auto other = std::make_unique<OtherWriter>(file);
  EXPECT_FALSE(prefs->Save());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.reset();
  });
  prefs.reset();  // waits for the lock at closing, within its longer limit
  release.join();
  EXPECT_EQ(Open()->GetInt("2_total"), 9);
}

TEST_F(PlayerPrefsTest, NamesThatLookLikeAddressesAreKeptAsPlainFiles) {
  const std::string odd[] = {":memory:", "file:mem?mode=memory&x=", "file::memory:?cache=shared"};
  fs::path cwd = fs::current_path();
  fs::current_path(dir);
  for (const std::string& name : odd) {
    SCOPED_TRACE(name);
    {
      auto prefs = Open(name);
      prefs->SetInt("1_total", 7);
      EXPECT_TRUE(prefs->Save());
    }
    EXPECT_TRUE(fs::exists(dir / name)) << "nothing on disk: the progress lived in memory";
    EXPECT_EQ(Open(name)->GetInt("1_total"), 7);
  }
  fs::current_path(cwd);
}

TEST_F(PlayerPrefsTest, AReadOnlyStoreOrFolderLoadsTheProgressAndLeavesTheFolderAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere; run as a normal user";
  struct Case {
    const char* what;
    fs::path locked;
    fs::perms perms;
  };
  const Case cases[] = {
      {"read-only file", fs::path(file), fs::perms::owner_read},
      {"read-only folder", dir, fs::perms::owner_read | fs::perms::owner_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines.clear();
    fs::remove(file);
    {
      auto prefs = Open();
      prefs->SetInt("1_total", 21);
      ASSERT_TRUE(prefs->Save());
    }
    const auto before = fs::status(c.locked).permissions();
    fs::permissions(c.locked, c.perms);
    std::set<std::string> listed;
    for (const auto& entry : fs::directory_iterator(dir)) listed.insert(entry.path().filename().string());
    {
      auto prefs = Open();
      EXPECT_EQ(prefs->GetInt("1_total"), 21) << "the progress was not loaded";
      prefs->SetInt("1_total", 22);
      EXPECT_FALSE(prefs->Save());
    }
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(dir)) after.insert(entry.path().filename().string());
    fs::permissions(c.locked, before);
    EXPECT_EQ(after, listed) << "files were left beside the store";
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("loaded the saved progress, but nothing will be saved"), std::string::npos)
        << logLines[0];
  }
}

std::string Flip(std::string bytes, size_t at) {
  if (at < bytes.size()) bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x55);
  return bytes;
}

TEST_F(PlayerPrefsTest, ADamagedWriteAheadLogIsKeptAsideBeforeSqliteDropsIt) {
  // What a killed game leaves: the database and a log with several commits not yet checkpointed.
  const fs::path crashed = dir / "crashed";
  {
    auto prefs = Open();
    for (int i = 1; i <= 4; ++i) {
      prefs->SetInt("1_total", i);
      prefs->SetInt("key" + std::to_string(i), i);
      ASSERT_TRUE(prefs->Save());
    }
    fs::create_directories(crashed);
    fs::copy_file(file, crashed / "prefs.db");
    fs::copy_file(file + "-wal", crashed / "prefs.db-wal");
  }
  const std::string wal = ReadBytes(crashed / "prefs.db-wal");
  ASSERT_GT(wal.size(), 32u + 3 * (24 + 4096)) << "expected several frames";
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    const char* says;  // nullptr: sound, no line
    int total;         // 1_total read back
  };
  const Case cases[] = {
      {"as the kill left it", [](std::string b) { return b; }, nullptr, 4},
      {"cut inside the last frame", [](std::string b) { return b.substr(0, b.size() - 100); }, nullptr, -1},
      {"header overwritten", [](std::string b) { return b.replace(0, 4, "JUNK"); }, "does not start like",
       -1},
      {"header checksum wrong", [](std::string b) { return Flip(std::move(b), 25); }, "header checksum", -1},
      {"a frame spoilt in the middle", [](std::string b) { return Flip(std::move(b), 32 + 24 + 100); },
       "spoilt", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines.clear();
    const fs::path place = dir / "case";
    fs::remove_all(place);
    fs::create_directories(place);
    fs::copy_file(crashed / "prefs.db", place / "prefs.db");
    const std::string damaged = c.damage(wal);
    WriteBytes(place / "prefs.db-wal", damaged);
    auto prefs = Open((place / "prefs.db").string());
    if (c.total >= 0) {
      EXPECT_EQ(prefs->GetInt("1_total"), c.total);
    }
    if (!c.says) {
      EXPECT_TRUE(logLines.empty()) << logLines.front();
      continue;
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(place))
      if (entry.path().filename().string().starts_with("prefs.db-wal.damaged-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damaged) << "the copy is not the log byte for byte";
    EXPECT_NE(logLines[0].find(kept[0].string()), std::string::npos) << logLines[0];
  }
}
