#include "storage/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "storage/file_descriptor.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr int kMaxLinkSteps = 40;  // as many as the system follows before ELOOP

std::string ErrorText(int error) { return std::strerror(error); }

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {  // Nothing taken and no reason given: it would never end.
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads up to `size` bytes; 0 at the end of the file, -1 on failure.
ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

void SyncFolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);  // Best effort: the rename is already done.
    ::close(fd);
  }
}

// Opens a plain file for reading. O_NONBLOCK keeps the open of a FIFO from waiting for
// a writer; the file is refused right after, so nothing ever waits on it.
int OpenPlainFile(const std::filesystem::path& path, struct stat& info) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    throw UnreadableFileError(CannotOpenFile(path.string(), ErrorText(errno)).what());
  }
  if (::fstat(fd.Get(), &info) != 0) {
    throw UnreadableFileError(CannotOpenFile(path.string(), ErrorText(errno)).what());
  }
  if (S_ISDIR(info.st_mode)) {
    throw UnreadableFileError(CannotOpenFile(path.string(), ErrorText(EISDIR)).what());
  }
  if (!S_ISREG(info.st_mode)) {
    throw UnreadableFileError(
        CannotOpenFile(path.string(), "It is not a plain file (a FIFO, socket or device).").what());
  }
  return fd.Release();
}

[[noreturn]] void ReadFailed(const std::filesystem::path& path, int error) {
  throw UnreadableFileError(std::string(kStreamReadError) + " in \"" + path.string() + "\". " +
                            ErrorText(error));
}

// While it lives, a write into a FIFO whose reader has gone fails with EPIPE instead of
// ending the process with SIGPIPE; a SIGPIPE raised meanwhile is taken back.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    const int saved_errno = errno;
    if (!was_pending_) {
      const timespec now{};
      while (::sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved_errno;
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

// The file a save of `path` replaces: `path` itself, or, when it is a symbolic link,
// the file the links lead to (which need not exist yet).
std::filesystem::path ReplacedFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::path file = path;
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    const fs::path target = fs::read_symlink(file, error);
    if (error) return file;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  throw CannotCreateFile(path.string(), ErrorText(ELOOP));
}

// The process id in a name "<anything>.tmp-<pid>-<number>", or 0 when it is not one.
pid_t TempOwner(std::string_view name) {
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos) return 0;
  const std::string_view rest = name.substr(mark + kTempMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  auto all_digits = [](std::string_view digits) {
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!all_digits(rest.substr(0, dash)) || !all_digits(rest.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash) return 0;
  return pid;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::uint64_t max_size) {
  struct stat info {};
  FileDescriptor fd(OpenPlainFile(path, info));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_size) throw FileTooLarge(path.string(), size);
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(size));
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ReadSome(fd.Get(), buffer, sizeof buffer);
    if (got < 0) ReadFailed(path, errno);
    if (got == 0) break;
    // The file may have grown since it was measured.
    if (data.size() + static_cast<std::size_t>(got) > max_size) {
      throw FileTooLarge(path.string(), data.size() + static_cast<std::size_t>(got));
    }
    data.insert(data.end(), buffer, buffer + got);
  }
  return data;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path,
                                   std::optional<std::filesystem::perms> perms, LinkRule links)
    : target_(links == LinkRule::Follow ? ReplacedFile(path) : path) {
  static std::atomic<unsigned> counter{0};
  struct stat replaced {};
  const bool exists = ::lstat(target_.c_str(), &replaced) == 0;
  if (exists && S_ISLNK(replaced.st_mode)) {
    throw CannotCreateFile(path.string(), "It is a symbolic link, which is not followed here.");
  }
  if (exists && !S_ISREG(replaced.st_mode)) {
    // Renaming over it would turn a FIFO or a device into a plain file.
    OpenInPlace(path, replaced.st_mode);
    return;
  }
  const bool set_mode = perms.has_value() || exists;
  // A name of our own beside the target, so the rename stays on one file system.
  temp_ = target_;
  temp_ += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // Made private first, so that it is never more visible than what it replaces, not
  // even for a moment.
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, set_mode ? 0600 : 0666);
  if (fd_ < 0) throw CannotCreateFile(path.string(), ErrorText(errno));
  if (perms) {
    ::fchmod(fd_, static_cast<mode_t>(*perms & std::filesystem::perms::mask));
  } else if (exists) {
    // The owner first: changing it clears set-id bits that the mode then restores.
    if (::geteuid() == 0 && ::fchown(fd_, replaced.st_uid, replaced.st_gid) != 0) {
      // The file stays root's, and private.
      ::fchmod(fd_, replaced.st_mode & 0700);
    } else {
      ::fchmod(fd_, replaced.st_mode & 07777);
    }
  }
}

void AtomicFileWriter::OpenInPlace(const std::filesystem::path& path, unsigned mode) {
  if (S_ISDIR(mode)) throw CannotCreateFile(path.string(), ErrorText(EISDIR));
  if (!S_ISFIFO(mode) && !S_ISCHR(mode)) {
    throw CannotCreateFile(path.string(),
                           "It is a socket or a block device, which is never written to.");
  }
  // O_NONBLOCK: a FIFO that nobody reads is refused at once, never waited on.
  FileDescriptor fd(
      ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    throw CannotCreateFile(path.string(), S_ISFIFO(mode) && error == ENXIO
                                              ? "No program reads from this FIFO."
                                              : ErrorText(error));
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0 || (opened.st_mode & S_IFMT) != (mode & S_IFMT)) {
    throw CannotCreateFile(path.string(), "It changed while it was opened.");
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    throw CannotCreateFile(path.string(), ErrorText(errno));
  }
  fd_ = fd.Release();
  in_place_ = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  // A caller may still want to tell why a write failed.
  const int saved_errno = errno;
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !in_place_) ::unlink(temp_.c_str());
  errno = saved_errno;
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw StorageError(kStreamWriteError);
  bool written = false;
  if (in_place_) {
    const PipeSignalHeld held;
    written = WriteAll(fd_, bytes.data(), bytes.size());
  } else {
    written = WriteAll(fd_, bytes.data(), bytes.size());
  }
  if (!written) throw StorageError(kStreamWriteError);
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) throw StorageError(kStreamWriteError);
  if (in_place_) {
    // A FIFO or a device may have nothing to flush; what it took is all there is.
    int error = 0;
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) error = errno;
    if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
    if (error != 0) {
      errno = error;
      throw StorageError(kStreamWriteError);
    }
    committed_ = true;
    return;
  }
  bool ok = ::fsync(fd_) == 0;
  ok = (::close(std::exchange(fd_, -1)) == 0) && ok;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) throw StorageError(kStreamWriteError);
  committed_ = true;
  SyncFolderOf(target_);
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  AtomicFileWriter file(path);
  file.Write(bytes);
  file.Commit();
}

void NamingTheFileOnFailure(const std::string& path, const std::function<void()>& write) {
  errno = 0;
  try {
    write();
  } catch (const StorageError& error) {
    if (std::string_view(error.what()) != kStreamWriteError) throw;
    // The writer leaves errno as the failing call set it.
    const int reason = errno;
    throw StorageError("Cannot write file \"" + path + "\". " +
                       (reason != 0 ? ErrorText(reason) : kStreamWriteError));
  }
}

void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat info {};
  FileDescriptor in(OpenPlainFile(from, info));
  AtomicFileWriter copy(to, static_cast<std::filesystem::perms>(info.st_mode & 07777));
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ReadSome(in.Get(), buffer, sizeof buffer);
    if (got < 0) ReadFailed(from, errno);
    if (got == 0) break;
    copy.Write({buffer, static_cast<std::size_t>(got)});
  }
  copy.Commit();
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const std::string prefix = path.filename().string();
  if (prefix.empty()) return 0;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const pid_t owner = TempOwner(name);
    if (owner <= 0 || owner == ::getpid()) continue;
    std::error_code kind_error;
    if (!fs::is_regular_file(it->symlink_status(kind_error))) continue;
    // Only a process that is gone cannot finish its save.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code remove_error;
    if (fs::remove(it->path(), remove_error)) ++removed;
  }
  return removed;
}

}  // namespace versetta
