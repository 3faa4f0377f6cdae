// Ownership of a POSIX file descriptor: it is closed on every way out of the scope
// that holds it, unless Release hands it on. A negative value (a failed open or
// socket call) is held as it is and never closed.
#pragma once

#include <unistd.h>

#include <utility>

namespace versetta {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  // The descriptor, no longer closed here; -1 is held from then on.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace versetta
