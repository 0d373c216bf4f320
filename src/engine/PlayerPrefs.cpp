#include "engine/PlayerPrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

enum Kind { KIND_INT = 0, KIND_FLOAT = 1 };

const char* const UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const char* const DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// A lock, a full disk or a failing device: the statement may well work later, so it waits with the keys.
bool IsPassing(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
         primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
         primary == SQLITE_NOMEM || primary == SQLITE_PROTOCOL;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

void PlayerPrefs::DbCloser::operator()(sqlite3* handle) const {
  sqlite3_close_v2(handle);
}
void PlayerPrefs::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

PlayerPrefs::PlayerPrefs(const std::string& path, Log log) : path(path), log(std::move(log)) {
  if (path.empty()) return;
  try {
    std::string why;
    // Opened in place, a store that cannot be written would still grow -wal and -shm files beside it
    // (or fail to, in a read-only folder): read a copy instead.
    if (!Writable() && fs::exists(path)) {
      if (LoadCopy(why)) {
        Report("Preferences " + path +
               " are read-only; loaded the saved progress, but nothing will be saved");
      } else {
        values.clear();
        Report("Preferences " + path + " are read-only and cannot be read (" + why +
               "); keeping preferences in memory only, nothing will be saved");
      }
      return;
    }
    KeepDamagedLog();
    OpenResult result = Open(why);
    if (result == OpenResult::DAMAGED) {
      Recover(why);
      return;
    }
    if (result == OpenResult::LOCKED) {
      // Another program holds the file. The game starts at once on what a copy holds, keeps every
      // change, and opens the store itself as soon as the lock is gone (Retry, Save).
      Close();
      values.clear();
      std::string copyWhy;
      const bool copied = LoadCopy(copyWhy);
      if (!copied) values.clear();
      waitingForLock = true;
      openBusyMs = SAVE_BUSY_MS;  // from now on an attempt runs in a frame
      retryAt = std::chrono::steady_clock::now() + RETRY_EVERY;
      retryDue = true;
      Report("Preferences " + path + " are locked by another program (" + why + "); " +
             (copied ? "started on a copy of the saved progress" : "started with defaults") +
             ", and will save as soon as the lock is released");
      return;
    }
    if (result == OpenResult::UNAVAILABLE) {
      Close();
      values.clear();
      std::string copyWhy;
      if (LoadCopy(copyWhy)) {
        Report("Preferences " + path + " cannot be written (" + why +
               "); loaded the saved progress, but nothing will be saved");
      } else {
        values.clear();
        Report("Preferences " + path + " cannot be opened (" + why +
               "); keeping preferences in memory only, nothing will be saved");
      }
      return;
    }
  } catch (const std::exception& e) {
    Close();
    values.clear();
    Report("Preferences " + path + " cannot be opened (" + e.what() +
           "); keeping preferences in memory only");
  }
}

void PlayerPrefs::Recover(const std::string& why) {
  Close();
  values.clear();
  // What can still be read is taken first: the file is set aside exactly as it was.
  Salvage salvage;
  std::string copyWhy;
  PrivateCopy(copyWhy, [&](const std::string& copy) {
    ReadSalvage(copy, salvage);
    return true;
  });
  std::string moveWhy;
  std::string moved = MoveAside(moveWhy);
  if (moved.empty()) {
    Report("Preferences " + path + " are damaged (" + why + ") and could not be moved aside (" + moveWhy +
           "); keeping preferences in memory only, nothing will be saved");
    return;
  }
  std::string reopenWhy;
  if (Open(reopenWhy) != OpenResult::OK) {
    Close();
    values.clear();
    Report("Preferences " + path + " were damaged (" + why + ") and moved to " + moved +
           ", but a fresh database cannot be made (" + reopenWhy +
           "); keeping preferences in memory only, nothing will be saved");
    return;
  }
  if (salvage.values.empty() && salvage.tables.empty()) {
    Report("Preferences " + path + " were damaged (" + why + "); moved them to " + moved +
           "; nothing in them could be read, so the game starts with defaults");
    return;
  }
  for (auto& [key, value] : salvage.values) {
    if (pending.count(key)) continue;  // changed in this run since: the change wins
    values[key] = value;
    pending[key] = value;
  }
  const std::string tables = WriteSalvage(salvage);
  Save();
  Report("Preferences " + path + " were damaged (" + why + "); moved them to " + moved + " and kept what " +
         "could be read: " + std::to_string(salvage.values.size()) + " saved value(s)" + tables +
         (salvage.complete ? "" : "; the rest is lost"));
}

PlayerPrefs::~PlayerPrefs() {
  try {
    if (waitingForLock && Unsaved() > 0) {
      // The game is closing: waiting a little longer for the lock costs no frame now.
      openBusyMs = CLOSE_BUSY_MS;
      OpenWhenUnlocked();
      if (waitingForLock)
        Report("Preferences " + path + ": " + std::to_string(Unsaved()) +
               " unsaved change(s) are lost at exit (the store is still locked by another program)");
    }
    if (db && Unsaved() > 0) {
      // The game is closing: waiting a little longer for a lock costs no frame now.
      sqlite3_busy_timeout(db.get(), CLOSE_BUSY_MS);
      if (!Save()) {
        Report("Preferences " + path + ": " + std::to_string(Unsaved()) +
               " unsaved change(s) are lost at exit (" + lastSaveError + ")");
      }
    }
  } catch (...) {
    // A destructor must not throw; whatever was not saved is lost either way.
  }
  Close();
}

void PlayerPrefs::Retry() {
  if ((!db && !waitingForLock) || Unsaved() == 0 || std::chrono::steady_clock::now() < retryAt) return;
  // Rows queued alone wait for their caller's Save (a stage's end): a commit waits for the disk, which
  // can take a good part of a second, and a frame in play must not.
  if (!retryDue && pending.empty()) return;
  Save();
}

bool PlayerPrefs::OpenWhenUnlocked() {
  if (!waitingForLock) return true;
  // What is on disk now, with this run's changes over it.
  auto before = std::move(values);
  values.clear();
  std::string why;
  OpenResult result = Open(why);
  if (result == OpenResult::LOCKED) {
    Close();
    values = std::move(before);
    lastSaveError = why;
    retryAt = std::chrono::steady_clock::now() + RETRY_EVERY;
    retryDue = true;
    return false;
  }
  waitingForLock = false;
  if (result == OpenResult::DAMAGED) {
    Recover(why);
  } else if (result == OpenResult::UNAVAILABLE) {
    Close();
    values = std::move(before);
    Report("Preferences " + path + " cannot be opened now the lock is gone (" + why +
           "); keeping preferences in memory only, nothing will be saved");
    return false;
  }
  for (auto& [key, value] : pending) {
    if (value)
      values[key] = *value;
    else
      values.erase(key);
  }
  if (db) Report("Preferences " + path + ": the other program let go of the store; saving again");
  return db != nullptr;
}

void PlayerPrefs::Close() {
  prepared.clear();
  upsert.reset();
  remove.reset();
  db.reset();
}

void PlayerPrefs::Report(const std::string& text) const {
  // One problem, one line: SQLite's own texts may hold line breaks.
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  // Reporting must never be what breaks the store, so a failing log falls back to stderr.
  try {
    if (log) {
      log(line);
      return;
    }
  } catch (...) {
  }
  std::cerr << line << '\n';
}

void PlayerPrefs::ReportOnce(const std::string& line) const {
  if (said.insert(line).second) Report(line);
}

namespace {

// Not-a-database and corruption mean the file itself is bad; anything else (permissions, a full disk,
// a lock held too long) is about the surroundings and must not cost the player their file.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

}  // namespace

PlayerPrefs::OpenResult PlayerPrefs::Classify(int code) {
  const int primary = code & 0xff;
  if (IsDamage(code)) return OpenResult::DAMAGED;
  // Another program holds the file (its exclusive locking mode, or a long write): it may let go later.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::LOCKED;
  return OpenResult::UNAVAILABLE;
}

PlayerPrefs::OpenResult PlayerPrefs::Prepare(Stmt& stmt, const char* sql, std::string& why) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
  stmt.reset(raw);
  if (rc == SQLITE_OK) return OpenResult::OK;
  why = sqlite3_errmsg(db.get());
  return Classify(rc);
}

namespace {

uint32_t Word(const unsigned char* p, bool bigEndian) {
  return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// SQLite's WAL checksum, carried on from (s0, s1) over `size` bytes (a multiple of 8).
void Checksum(const unsigned char* p, size_t size, bool bigEndian, uint32_t& s0, uint32_t& s1) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    s0 += Word(p + i, bigEndian) + s1;
    s1 += Word(p + i + 4, bigEndian) + s0;
  }
}

// Why a write-ahead log would be thrown away in part or whole by SQLite, or empty when it is sound. A
// frame cut short at the end is what a kill during a write leaves, and not damage: nothing committed
// is in it.
std::string WalDamage(const std::string& bytes) {
  constexpr size_t HEADER = 32, FRAME_HEADER = 24;
  if (bytes.empty()) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < HEADER) return "its header is cut short";
  const uint32_t magic = Word(p, true);
  if (magic != 0x377f0682 && magic != 0x377f0683) return "it does not start like a write-ahead log";
  const bool big = (magic & 1) != 0;
  const uint32_t pageSize = Word(p + 8, true);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "its page size is wrong";
  uint32_t s0 = 0, s1 = 0;
  Checksum(p, 24, big, s0, s1);
  if (s0 != Word(p + 24, true) || s1 != Word(p + 28, true)) return "its header checksum is wrong";
  const uint32_t salt1 = Word(p + 16, true), salt2 = Word(p + 20, true);
  const size_t frame = FRAME_HEADER + pageSize;
  bool broken = false;
  for (size_t at = HEADER; at + frame <= bytes.size(); at += frame) {
    const unsigned char* f = p + at;
    // Frames with other salts are left over from before the log was last restarted: not ours to judge.
    if (Word(f + 8, true) != salt1 || Word(f + 12, true) != salt2) break;
    if (broken) return "a frame in its middle is spoilt";
    Checksum(f, 8, big, s0, s1);
    Checksum(f + FRAME_HEADER, pageSize, big, s0, s1);
    if (s0 != Word(f + 16, true) || s1 != Word(f + 20, true)) broken = true;
  }
  return {};
}

}  // namespace

void PlayerPrefs::KeepDamagedLog() {
  const std::string wal = path + "-wal";
  std::error_code ec;
  if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0) return;
  std::ifstream in(wal, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string why = WalDamage(bytes);
  if (why.empty()) return;
  std::string target = path + "-wal.damaged-" + Stamp();
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
    target = path + "-wal.damaged-" + Stamp() + "-" + std::to_string(n);
  if (fs::copy_file(wal, target, ec)) {
    Report("Preferences " + path + ": the write-ahead log is damaged (" + why + "); kept a copy as " +
           target + "; what it held after the damage is lost");
  } else {
    Report("Preferences " + path + ": the write-ahead log is damaged (" + why +
           ") and could not be copied (" + ec.message() + "); what it held after the damage is lost");
  }
}

bool PlayerPrefs::Writable() const {
  fs::path file(path);
  std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  std::error_code ec;
  if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) return false;
  return !fs::exists(folder, ec) || ::access(folder.c_str(), W_OK) == 0;
}

bool PlayerPrefs::PrivateCopy(std::string& why, const std::function<bool(const std::string&)>& use) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    why = "no database file";
    return false;
  }
  std::string pattern = (fs::temp_directory_path(ec) / "zolvani-prefs-XXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) {
    why = "no private folder for a copy";
    return false;
  }
  const fs::path copyDir(pattern);
  const fs::path copy = copyDir / "prefs.sqlite3";
  bool ok = fs::copy_file(path, copy, ec);
  if (ok && fs::exists(path + "-wal")) ok = fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
  if (!ok) why = "cannot copy it: " + ec.message();
  if (ok) ok = use(copy.string());
  fs::remove_all(copyDir, ec);
  return ok;
}

bool PlayerPrefs::LoadCopy(std::string& why) {
  bool ok = PrivateCopy(why, [&](const std::string& copy) { return Open(why, copy) == OpenResult::OK; });
  Close();
  return ok;
}

PlayerPrefs::OpenResult PlayerPrefs::Open(std::string& why, const std::string& at) {
  const std::string& target = at.empty() ? path : at;
  fs::path file(target);
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      why = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
      return OpenResult::UNAVAILABLE;
    }
  }
  // SQLite may read a name that begins with "file:" as an address with options (":memory:" and its
  // kin keep nothing). An absolute name always means the file.
  std::error_code absoluteError;
  fs::path absolute = fs::absolute(file, absoluteError);
  const std::string name = absoluteError ? "./" + target : absolute.string();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) {
    why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return Classify(rc);
  }
  // Opening comes before the first frame: a short wait, then the store is opened later (see Retry).
  sqlite3_busy_timeout(db.get(), openBusyMs);

  // Runs a fixed statement to the end; a statement that reports a row other than `expect` fails.
  auto run = [&](const char* sql, const char* expect) {
    Stmt stmt;
    OpenResult result = Prepare(stmt, sql, why);
    if (result != OpenResult::OK) return result;
    int step;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      if (!expect) continue;
      const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
      std::string got = text ? reinterpret_cast<const char*>(text) : "";
      if (got != expect) {
        why = got;
        return OpenResult::DAMAGED;
      }
    }
    if (step == SQLITE_DONE) return OpenResult::OK;
    why = sqlite3_errmsg(db.get());
    return Classify(step);
  };

  // Look before writing anything: switching to WAL rewrites the header, and a file that turns out to be
  // someone else's must be moved aside exactly as it was. A cut-off file can still have a readable first
  // page; the check walks every page.
  bool isNew = false;
  OpenResult result = run("PRAGMA quick_check", "ok");
  if (result == OpenResult::OK) result = CheckSchema(isNew, why);
  if (result == OpenResult::OK) result = run("PRAGMA journal_mode=WAL", nullptr);
  if (result == OpenResult::OK) result = run("PRAGMA synchronous=FULL", nullptr);
  // Another copy of the game may be creating the table at this moment, hence IF NOT EXISTS.
  if (result == OpenResult::OK && isNew) {
    result =
        run("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID",
            nullptr);
  }
  if (result == OpenResult::OK) result = LoadAll(why);
  if (result == OpenResult::OK && sqlite3_db_readonly(db.get(), "main") != 1) {
    result = Prepare(upsert, UPSERT_SQL, why);
    if (result == OpenResult::OK) result = Prepare(remove, DELETE_SQL, why);
  }
  if (result == OpenResult::OK) sqlite3_busy_timeout(db.get(), SAVE_BUSY_MS);
  return result;
}

PlayerPrefs::OpenResult PlayerPrefs::CheckSchema(bool& isNew, std::string& why) {
  Stmt tables;
  OpenResult result = Prepare(
      tables, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", why);
  if (result != OpenResult::OK) return result;
  std::vector<std::string> names;
  int step;
  while ((step = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(tables.get(), 0);
    names.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (step != SQLITE_DONE) {
    why = sqlite3_errmsg(db.get());
    return Classify(step);
  }

  isNew = names.empty();
  if (isNew) return OpenResult::OK;

  bool hasPrefs = false;
  for (const auto& name : names) hasPrefs = hasPrefs || name == "prefs";
  if (!hasPrefs) {
    why = "wrong schema: no prefs table";
    return OpenResult::DAMAGED;
  }
  Stmt columns;
  result = Prepare(columns, "PRAGMA table_info(prefs)", why);
  if (result != OpenResult::OK) return result;
  std::vector<std::string> got;
  bool keyIsPrimary = false;
  while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(columns.get(), 1);
    got.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    if (got.back() == "key" && sqlite3_column_int(columns.get(), 5) == 1) keyIsPrimary = true;
  }
  if (step != SQLITE_DONE) {
    why = sqlite3_errmsg(db.get());
    return Classify(step);
  }
  if (got != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
    why = "wrong schema: the prefs table has other columns";
    return OpenResult::DAMAGED;
  }
  return OpenResult::OK;
}

bool PlayerPrefs::ReadRow(sqlite3_stmt* row, std::string& key, Value& value) {
  const unsigned char* keyText = sqlite3_column_text(row, 0);
  const int type = sqlite3_column_type(row, 2);
  const int kind = sqlite3_column_int(row, 1);
  if (!keyText || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
  key.assign(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  if (kind == KIND_INT && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
  }
  if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    value = static_cast<float>(sqlite3_column_double(row, 2));
    return true;
  }
  return false;
}

void PlayerPrefs::ValueFree::operator()(sqlite3_value* v) const {
  sqlite3_value_free(v);
}

void PlayerPrefs::ReadSalvage(const std::string& copy, Salvage& out) {
  sqlite3* raw = nullptr;
  // The copy is private: opened for writing, so that its write-ahead log can be read.
  sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db damaged(raw);
  if (!damaged) return;
  auto prepare = [&](const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(damaged.get(), sql.c_str(), -1, &stmt, nullptr);
    return Stmt(stmt);
  };
  out.complete = true;
  // The keys first: they hold the answer counts and what was unlocked.
  Stmt keys = prepare("SELECT key, kind, value FROM prefs");
  int step = SQLITE_ERROR;
  while (keys && (step = sqlite3_step(keys.get())) == SQLITE_ROW) {
    std::string key;
    Value value;
    if (ReadRow(keys.get(), key, value)) out.values[key] = value;
  }
  if (step != SQLITE_DONE) out.complete = false;
  if (!keys) return;  // not the game's store: its other tables are not ours to take
  // Then the game's own tables, row by row until the damage.
  Stmt tables = prepare(
      "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name != "
      "'prefs'");
  std::vector<std::pair<std::string, std::string>> found;
  while (tables && (step = sqlite3_step(tables.get())) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(tables.get(), 0);
    const unsigned char* sql = sqlite3_column_text(tables.get(), 1);
    if (name && sql)
      found.emplace_back(reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(sql));
  }
  if (!tables || step != SQLITE_DONE) out.complete = false;
  for (auto& [name, sql] : found) {
    Salvage::Table table{name, sql, 0, {}, true};
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    Stmt rows = prepare("SELECT * FROM " + quoted);
    table.columns = rows ? sqlite3_column_count(rows.get()) : 0;
    while (rows && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
      std::vector<std::unique_ptr<sqlite3_value, ValueFree>> row;
      row.reserve(static_cast<size_t>(table.columns));
      for (int c = 0; c < table.columns; ++c)
        row.emplace_back(sqlite3_value_dup(sqlite3_column_value(rows.get(), c)));
      table.rows.push_back(std::move(row));
    }
    table.complete = rows && step == SQLITE_DONE;
    out.complete = out.complete && table.complete;
    out.tables.push_back(std::move(table));
  }
}

std::string PlayerPrefs::WriteSalvage(const Salvage& salvage) {
  std::string said;
  for (const auto& table : salvage.tables) {
    bool ok = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db.get(), table.sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    size_t kept = 0;
    if (ok && table.columns > 0 && !table.rows.empty()) {
      std::string insert = "INSERT OR IGNORE INTO \"";
      for (char c : table.name) insert += c == '"' ? std::string("\"\"") : std::string(1, c);
      insert += "\" VALUES(?";
      for (int c = 1; c < table.columns; ++c) insert += ",?";
      insert += ")";
      sqlite3_stmt* raw = nullptr;
      ok = sqlite3_prepare_v2(db.get(), insert.c_str(), -1, &raw, nullptr) == SQLITE_OK;
      Stmt stmt(raw);
      for (size_t r = 0; ok && r < table.rows.size(); ++r) {
        sqlite3_reset(stmt.get());
        for (int c = 0; c < table.columns; ++c)
          sqlite3_bind_value(stmt.get(), c + 1, table.rows[r][static_cast<size_t>(c)].get());
        ok = sqlite3_step(stmt.get()) == SQLITE_DONE;
        kept += ok ? 1 : 0;
      }
    }
    ok = ok && sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
      if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      kept = 0;
    }
    said += ", " + table.name + " " + std::to_string(kept) + " row(s)";
    if (!table.complete) said += " (the rest of " + table.name + " unreadable)";
  }
  return said;
}

PlayerPrefs::OpenResult PlayerPrefs::LoadAll(std::string& why) {
  Stmt select;
  OpenResult result = Prepare(select, "SELECT key, kind, value FROM prefs", why);
  if (result != OpenResult::OK) return result;
  int skipped = 0;
  int step;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key;
    Value value;
    if (ReadRow(select.get(), key, value))
      values[key] = value;
    else
      ++skipped;
  }
  if (step != SQLITE_DONE) {
    why = sqlite3_errmsg(db.get());
    return Classify(step);
  }
  // Odd rows are left on disk untouched (a later Set of that key replaces them); the key reads as absent.
  if (skipped > 0) {
    Report("Preferences " + path + ": ignored " + std::to_string(skipped) +
           " entries that are neither an integer nor a float");
  }
  return OpenResult::OK;
}

std::string PlayerPrefs::MoveAside(std::string& why) {
  std::string base = path + ".damaged-" + Stamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  // The log belongs to the damaged file: it stays with the copy (for rescue) and out of the fresh file's way.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string side = path + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target + suffix, ec);
    if (ec) fs::remove(side, ec);
    if (ec) {
      why = "cannot move " + side + ": " + ec.message();
      return {};
    }
  }
  return target;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  values[key] = value;
  pending[key] = Value(value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  values[key] = value;
  pending[key] = Value(value);
}

bool PlayerPrefs::HasKey(const std::string& key) const {
  return values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  values.erase(key);
  pending[key] = std::nullopt;
}

void PlayerPrefs::Queue(const char* sql, Row params) {
  if ((!db && !waitingForLock) || !sql) return;
  statements.push_back({sql, std::move(params)});
}

namespace {

int Bind(sqlite3_stmt* stmt, const PlayerPrefs::Row& params) {
  int rc = SQLITE_OK;
  for (size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(stmt, at, *n);
    } else {
      const std::string& text = std::get<std::string>(params[i]);
      rc = sqlite3_bind_text(stmt, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  return rc;
}

}  // namespace

bool PlayerPrefs::Query(const char* sql, const Row& params,
                        const std::function<void(const Row&)>& each) const {
  if (!db || !sql) return false;
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc == SQLITE_OK) rc = Bind(stmt.get(), params);
  int step = SQLITE_DONE;
  if (rc == SQLITE_OK) {
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      Row row;
      const int columns = sqlite3_column_count(stmt.get());
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt.get(), c) == SQLITE_INTEGER) {
          row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt.get(), c)));
        } else {
          const unsigned char* text = sqlite3_column_text(stmt.get(), c);
          row.emplace_back(text ? std::string(reinterpret_cast<const char*>(text),
                                              static_cast<size_t>(sqlite3_column_bytes(stmt.get(), c)))
                                : std::string());
        }
      }
      if (each) each(row);
    }
  }
  if (rc == SQLITE_OK && step == SQLITE_DONE) return true;
  ReportOnce("Preferences " + path + ": a query failed (" + sqlite3_errmsg(db.get()) + ")");
  return false;
}

bool PlayerPrefs::HasTable(const std::string& name) const {
  bool found = false;
  Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {name},
        [&](const Row&) { found = true; });
  return found;
}

bool PlayerPrefs::Save() {
  if (pending.empty() && statements.empty()) return db != nullptr;
  if (waitingForLock && !OpenWhenUnlocked()) {
    retryAt = std::chrono::steady_clock::now() + RETRY_EVERY;
    retryDue = true;
    return false;
  }
  if (!db) return false;

  std::string why;
  auto run = [&](const char* sql) {
    sqlite3_stmt* raw = nullptr;
    bool done = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr) == SQLITE_OK;
    Stmt stmt(raw);
    done = done && sqlite3_step(stmt.get()) == SQLITE_DONE;
    if (!done && why.empty()) why = sqlite3_errmsg(db.get());
    return done;
  };
  // IMMEDIATE takes the write lock up front, so a locked database fails here, before anything is
  // written, within the short busy timeout.
  bool ok = run("BEGIN IMMEDIATE");
  for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_int(stmt, 2, KIND_INT);
        sqlite3_bind_int(stmt, 3, *i);
      } else {
        sqlite3_bind_int(stmt, 2, KIND_FLOAT);
        sqlite3_bind_double(stmt, 3, std::get<float>(*value));
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(db.get());
    sqlite3_reset(stmt);
  }
  // The game's own rows, after the keys and in the same transaction.
  std::vector<size_t> refused;
  for (size_t i = 0; ok && i < statements.size(); ++i) {
    // A stage queues the same few statements many times: each is prepared once for the store's life.
    int rc = SQLITE_OK;
    Stmt& stmt = prepared[statements[i].sql];
    if (!stmt) {
      sqlite3_stmt* raw = nullptr;
      rc = sqlite3_prepare_v2(db.get(), statements[i].sql, -1, &raw, nullptr);
      stmt.reset(raw);
    }
    if (rc == SQLITE_OK) {
      sqlite3_reset(stmt.get());
      sqlite3_clear_bindings(stmt.get());
      rc = Bind(stmt.get(), statements[i].params);
    }
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    const std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db.get());
    if (stmt) sqlite3_reset(stmt.get());
    if (rc == SQLITE_OK) continue;
    // Prepared again next time: the schema may have changed under it.
    prepared.erase(statements[i].sql);
    if (IsPassing(rc)) {
      ok = false;
      why = error;
    } else {
      // A statement that can never work (a fault in it) is dropped; the rest of the save goes on.
      ReportOnce("Preferences " + path + ": dropped a statement the database refuses (" + error + ")");
      refused.push_back(i);
    }
  }
  if (ok) ok = run("COMMIT");
  if (!ok) {
    if (!sqlite3_get_autocommit(db.get())) run("ROLLBACK");
    // Kept for the retry, without the ones that can never be written.
    for (auto it = refused.rbegin(); it != refused.rend(); ++it)
      statements.erase(statements.begin() + static_cast<std::ptrdiff_t>(*it));
    lastSaveError = why;
    retryAt = std::chrono::steady_clock::now() + RETRY_EVERY;
    retryDue = true;
    if (!saveFailureReported) {
      saveFailureReported = true;
      Report("Preferences " + path + " could not be saved (" + why + "); will keep trying");
    }
    return false;  // pending is kept, so a later Save or Retry can try again
  }
  pending.clear();
  statements.clear();
  retryDue = false;
  ++saves;
  if (saveFailureReported) {
    saveFailureReported = false;
    Report("Preferences " + path + " saved again");
  }
  return true;
}

}  // namespace engine
