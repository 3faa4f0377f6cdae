/*
 * Finds a free or matching "<name>.damaged" name beside a file and copies or moves the file there.
 * CopyName builds the candidates, Taken says whether a name is already in use, and SameContents
 * lets KeepDamagedCopy reuse an earlier copy. Both entry points give back either the path used or
 * an error text.
 */
#include "settings/damaged_copy.h"

#include <fstream>
#include <system_error>

#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;

// Numbers 0 to 1000 are tried, so 1001 names at most.
constexpr int kMaxNumber = 1000;

fs::path CopyName(const fs::path& path, int number) {
  fs::path name = path;
  name += ".damaged";
  // Number 0 adds no suffix: for "texts.dat", 0 gives "texts.dat.damaged" and 3 gives
  // "texts.dat.damaged.3".
  if (number > 0) name += "." + std::to_string(number);
  return name;
}

bool Taken(const fs::path& path) {
  // A status that cannot be read has type none, which exists() counts as absent.
  std::error_code error;
  // symlink_status: a dangling link still takes the name.
  return fs::exists(fs::symlink_status(path, error));
}

// True when both are plain files with the same bytes; read a piece at a time.
bool SameContents(const fs::path& a, const fs::path& b) {
  // symlink_status is used so that a link, even one to an equal file, is never taken as a match.
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(a, error)) ||
      !fs::is_regular_file(fs::symlink_status(b, error))) {
    return false;
  }
  // Comparing sizes first settles files of different length without reading them.
  const auto size = fs::file_size(a, error);
  if (error || fs::file_size(b, error) != size || error) return false;
  std::ifstream in_a(a, std::ios::binary);
  std::ifstream in_b(b, std::ios::binary);
  static constexpr std::size_t kPiece = 1 << 16;
  std::string piece_a(kPiece, '\0');
  std::string piece_b(kPiece, '\0');
  // Reads 64 KiB at a time from each file; a short last read sets eof and ends the loop.
  while (in_a && in_b) {
    in_a.read(piece_a.data(), kPiece);
    in_b.read(piece_b.data(), kPiece);
    if (in_a.gcount() != in_b.gcount()) return false;
    if (piece_a.compare(0, static_cast<std::size_t>(in_a.gcount()), piece_b, 0,
                        static_cast<std::size_t>(in_b.gcount())) != 0) {
      return false;
    }
  }
  // Only both files ending together means equal; a read error ends the loop without eof and so
  // gives false.
  return in_a.eof() && in_b.eof();
}

}  // namespace

// A taken name holding other bytes is skipped, and the first free name gets the new copy.
DamagedCopy KeepDamagedCopy(const fs::path& path) {
  for (int number = 0; number <= kMaxNumber; ++number) {
    const auto target = CopyName(path, number);
    if (Taken(target)) {
      // A start that found the same damage before already kept it.
      if (SameContents(path, target)) return {target, {}};
      continue;
    }
    try {
      CopyFileAtomically(path, target);
    } catch (const StorageError& failure) {
      return {{}, failure.what()};
    }
    return {target, {}};
  }
  return {{}, "No free name for a copy of \"" + path.string() + "\""};
}

// Contents are not compared here, so each call uses a new name; a failed rename is reported with
// the system's message.
DamagedCopy SetDamagedFileAside(const fs::path& path) {
  for (int number = 0; number <= kMaxNumber; ++number) {
    const auto target = CopyName(path, number);
    if (Taken(target)) continue;
    std::error_code error;
    fs::rename(path, target, error);
    if (error) return {{}, error.message()};
    return {target, {}};
  }
  return {{}, "No free name to set \"" + path.string() + "\" aside"};
}

}  // namespace versetta
