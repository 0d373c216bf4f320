#pragma once
#include <string>

namespace zolvani {

// One copy of the game per data folder. Two copies would each read a count once and write back their
// own running total, so the last one to save would silently undo the other's answers. The lock is an
// flock on a file in the folder, held for the life of the process and released by the system however
// the process ends (a kill or a power cut leaves nothing to clean up).
class DataFolderLock {
 public:
  enum class State { HELD, TAKEN, UNAVAILABLE };

  explicit DataFolderLock(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // HELD: ours. TAKEN: another running copy has it. UNAVAILABLE: no lock file can be made there (a
  // read-only folder, where nothing can be saved anyway).
  State GetState() const { return state; }
  const std::string& Why() const { return why; }

  static constexpr const char* FILE_NAME = "zolvani.lock";

 private:
  int fd = -1;
  State state = State::UNAVAILABLE;
  std::string why;
};

}  // namespace zolvani
