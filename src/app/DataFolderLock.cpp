#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zolvani {

DataFolderLock::DataFolderLock(const std::string& folder) {
  const std::string file = folder + "/" + FILE_NAME;
  fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // An existing lock file in a read-only folder still locks: flock needs no write access.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state = State::HELD;
    return;
  }
  state = errno == EWOULDBLOCK ? State::TAKEN : State::UNAVAILABLE;
  why = std::strerror(errno);
  ::close(fd);
  fd = -1;
}

DataFolderLock::~DataFolderLock() {
  if (fd >= 0) ::close(fd);
}

}  // namespace zolvani
