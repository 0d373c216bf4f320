#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

// Integers and floats under text keys, kept in an SQLite database (WAL). Writes are buffered until
// Save(), which makes them durable before it returns; a damaged or unreadable database is moved aside
// (named with the time) with one log line, and the fresh store starts with what could still be read
// from it (the keys, then the game's own tables).
//
// Save() never waits long for another program that holds the database: it gives up after a few ms and
// keeps the changes, and Retry() (called every frame) tries again a little later, so a frame is never
// held up. A store held at start (another program's exclusive locking mode) is read from a copy and
// opened as soon as it is let go. Whatever still cannot be written when the store closes is reported
// in one line.
//
// A store that cannot be written (a read-only file or folder) is read from a private copy: the player
// keeps their progress for the run, nothing is saved, and nothing is left beside the file.
//
// Reading a key with the other type (an int key through GetFloat, a float key through GetInt) gives
// the default: the stored value is left alone and nothing is converted behind the caller's back.
class PlayerPrefs {
 public:
  using Log = std::function<void(const std::string&)>;
  // An empty path keeps everything in memory (for tools).
  explicit PlayerPrefs(const std::string& path, Log log = {});
  // Saves what is pending, so a normal end never loses progress.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Writes every pending change in one transaction; true when it reached the disk. Always false for
  // an in-memory store (empty path, or a database that could not be opened).
  bool Save();
  // Tries a failed save again once one is due, and saves keys set without a Save of their own; rows
  // queued alone wait for the next Save. Costs nothing when all is saved.
  void Retry();
  // Changes not yet on disk.
  size_t Unsaved() const { return pending.size() + statements.size(); }
  // Saves that wrote something, counted from the start (a platform that must copy the file out
  // after each, as a browser page does, watches it).
  size_t Saves() const { return saves; }

  // Rows of the game's own tables, kept in the same database as the keys. A statement is a fixed
  // text with numbered parameters (?1, ?2, ...); every value is bound to a parameter, never written
  // into the text.
  using Cell = std::variant<std::int64_t, std::string>;
  using Row = std::vector<Cell>;
  // Runs the statement in the next Save, in the same transaction as the keys and in the order queued,
  // so what it writes is as durable as the answer counts saved with it. A statement the database
  // refuses (not a lock or a full disk) is reported once and dropped, so it never holds back the keys.
  // Nothing is queued for a store without a database: it could never be written.
  void Queue(const char* sql, Row params);
  // Runs a query on what is saved and calls `each` for every result row (integers as int64, anything
  // else as text). False when the store has no database, or (with one reported line) when the query fails.
  bool Query(const char* sql, const Row& params, const std::function<void(const Row&)>& each) const;
  // True when the database has a table of that name (a table the game adds appears with its first save).
  bool HasTable(const std::string& name) const;
  const std::string& Path() const { return path; }

  // How long one save waits for another program's lock, and how long the last save at closing does.
  static constexpr int SAVE_BUSY_MS = 3;
  static constexpr int CLOSE_BUSY_MS = 2000;
  // How long opening waits for another program's lock before the game starts without it.
  static constexpr int OPEN_BUSY_MS = 100;
  static constexpr std::chrono::milliseconds RETRY_EVERY{250};

 private:
  using Value = std::variant<int, float>;
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  enum class OpenResult { OK, DAMAGED, LOCKED, UNAVAILABLE };
  static OpenResult Classify(int code);
  // What could still be read from a damaged store: the keys, then the game's own tables row by row.
  struct ValueFree {
    void operator()(sqlite3_value* v) const;
  };
  struct Salvage {
    struct Table {
      std::string name, sql;
      int columns = 0;
      std::vector<std::vector<std::unique_ptr<sqlite3_value, ValueFree>>> rows;
      bool complete = true;
    };
    std::map<std::string, Value> values;
    std::vector<Table> tables;
    bool complete = false;  // everything was read
  };

  // Opens `at` (the store's own file unless given) and loads it.
  OpenResult Open(std::string& why, const std::string& at = {});
  // Loads what a store that cannot be written holds, from a private copy (with its WAL), so the player
  // keeps their progress for the run and the folder is left exactly as it was.
  bool LoadCopy(std::string& why);
  // Copies the store (with its WAL) into a private folder and hands `use` the copy's name.
  bool PrivateCopy(std::string& why, const std::function<bool(const std::string&)>& use);
  // A damaged store: takes what can be read, moves the file aside and starts a fresh one holding it.
  void Recover(const std::string& why);
  static bool ReadRow(sqlite3_stmt* row, std::string& key, Value& value);
  static void ReadSalvage(const std::string& copy, Salvage& out);
  // Writes the salvaged tables into the fresh store; says what each kept, for the report.
  std::string WriteSalvage(const Salvage& salvage);
  // While another program holds the store: opens it once it lets go, with this run's changes over what
  // is on disk. False while it is still held.
  bool OpenWhenUnlocked();
  bool Writable() const;
  // A write-ahead log that SQLite would silently throw away (a bad header, or frames spoilt in the middle)
  // is copied aside first, so what it held can still be rescued; one line says so.
  void KeepDamagedLog();
  OpenResult Prepare(Stmt& stmt, const char* sql, std::string& why);
  // isNew: the file has no tables yet (a first start).
  OpenResult CheckSchema(bool& isNew, std::string& why);
  OpenResult LoadAll(std::string& why);
  // Renames the database (and its WAL) out of the way; returns the new name, or empty on failure.
  std::string MoveAside(std::string& why);
  void Close();
  void Report(const std::string& line) const;
  // The same problem met again (a refused statement queued at every answer, a query run at every
  // start of a screen) is said the first time only.
  void ReportOnce(const std::string& line) const;

  std::string path;
  Log log;
  Db db;
  Stmt upsert;
  Stmt remove;
  bool saveFailureReported = false;  // a failing disk is reported once, not on every save
  bool waitingForLock = false;       // another program held the store at start; not opened yet
  int openBusyMs = OPEN_BUSY_MS;
  std::string lastSaveError;
  std::chrono::steady_clock::time_point retryAt{};
  bool retryDue = false;  // a save failed or waits for another program's lock
  size_t saves = 0;
  std::map<std::string, Value> values;                  // what the game sees
  std::map<std::string, std::optional<Value>> pending;  // not yet saved; nullopt: deleted
  struct Statement {
    const char* sql;
    Row params;
  };
  std::vector<Statement> statements;     // queued rows, written by the next Save
  std::map<const char*, Stmt> prepared;  // the game's statements, by their fixed text, prepared once
  mutable std::set<std::string> said;    // lines of ReportOnce
};

}  // namespace engine
