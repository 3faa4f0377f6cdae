// Whole-file reading and crash-safe whole-file writing. A write goes to a new file
// beside the target, is flushed to disk and then renamed over the target, so the
// target is always either the old file or the new one, never a half-written mix.
// Only a plain file (or none) is replaced that way: a FIFO or a character device is
// written into as it stands, and anything else is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace versetta {

// No data file of Versetta comes anywhere near this size: a file larger than this is
// damage, never something to load into memory.
inline constexpr std::uint64_t kMaxDataFileSize = std::uint64_t{1} << 30;

// Reads the whole file. Fails with UnreadableFileError ("Cannot open file ...") when
// it cannot be opened, is not a plain file (a folder, a FIFO or a device is refused
// at once, never waited on) or reading fails, and with FileTooLargeError when it
// holds more than `max_size` bytes; nothing past `max_size` is ever read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path,
                                        std::uint64_t max_size = kMaxDataFileSize);

// Replaces the file at `path` with `bytes`. Fails with "Cannot create file ..."
// when the new file cannot be made and "Stream write error" when writing, flushing
// or the final rename fails; the previous file is then left as it was. The new file
// takes the permissions (and, for the superuser, the owner) of the file it replaces;
// a symbolic link at `path` stays, and the file it leads to is replaced. A FIFO or a
// character device at `path` stays what it is and gets the bytes; one that cannot
// take them all is "Stream write error" too. A folder, a socket or a block device is
// "Cannot create file ...".
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Whether a symbolic link at the path is followed to the file it leads to, or
// refused ("Cannot create file ..."), as when the link may have been planted by
// someone else to have a file outside the folder written.
enum class LinkRule { Follow, Refuse };

// A replacement for the file at `path`, written a piece at a time beside it and put
// in its place by Commit, as WriteFileAtomically does; dropped unfinished when the
// writer goes without a Commit. It takes `perms` when given, otherwise the
// permissions (and, for the superuser, the owner) of the file it replaces. A FIFO or
// a character device is written into directly, as WriteFileAtomically says.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& path,
                            std::optional<std::filesystem::perms> perms = std::nullopt,
                            LinkRule links = LinkRule::Follow);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Both fail with "Stream write error", errno telling why.
  void Write(std::span<const std::uint8_t> bytes);
  void Commit();

 private:
  void OpenInPlace(const std::filesystem::path& path, unsigned mode);

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool in_place_ = false;  // a FIFO or device, written without a temporary file
  bool committed_ = false;
};

// Runs `write`, a save of the file at `path`. The fixed "Stream write error" it may
// fail with says neither which file nor why; it becomes "Cannot write file "path".
// reason", with the system's reason. Every other error passes as it is.
void NamingTheFileOnFailure(const std::string& path, const std::function<void()>& write);

// Copies the plain file `from` to `to` in the same crash-safe way, a piece at a time;
// the copy has the permissions of `from`. Fails like ReadWholeFile and
// WriteFileAtomically.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the temporary files that saves of `path` (and of names that begin with
// its name, such as its damaged copies) left behind when their process was killed.
// Files of a process that still runs are left alone: it may be in the middle of a
// save. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace versetta
