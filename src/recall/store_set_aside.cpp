#include "recall/store_set_aside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace versetta {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database, which a fresh store must not find, and
// whether they hold data: the -shm file is only an index of the WAL.
struct Companion {
  const char* suffix;
  bool holds_data;
};
constexpr Companion kCompanions[] = {{"-wal", true}, {"-journal", true}, {"-shm", false}};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The name the n-th file set aside beside `path` takes: ".damaged", then ".damaged.1",
// ".damaged.2", ... like the other data files of the folder.
std::string SetAsideName(const std::string& path, int number) {
  std::string name = path + ".damaged";
  if (number > 0) name += "." + std::to_string(number);
  return name;
}

bool Exists(const std::string& path) {
  std::error_code failure;
  // symlink_status: a dangling link still takes the name.
  return fs::exists(fs::symlink_status(path, failure));
}

// A name is taken by a file set aside before, or by the data its SQLite files hold.
bool NameTaken(const std::string& name) {
  if (Exists(name)) return true;
  for (const auto& companion : kCompanions) {
    if (companion.holds_data && Exists(name + companion.suffix)) return true;
  }
  return false;
}

// Renames `from` to `to` unless something is there already (then false, errno EEXIST).
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename without replacing: the name was free a moment ago.
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string SetStoreAside(const std::string& path, std::string* error) {
  constexpr int kMaxNumber = 100000;
  std::string target;
  for (int number = 0; target.empty(); ++number) {
    if (number > kMaxNumber) {
      *error = "no name beside it is free";
      return {};
    }
    const std::string name = SetAsideName(path, number);
    if (NameTaken(name)) continue;
    if (RenameWithoutReplacing(path, name)) {
      target = name;
    } else if (errno != EEXIST) {
      *error = std::strerror(errno);
      return {};
    }
  }
  std::error_code failure;
  for (const auto& companion : kCompanions) {
    const std::string file = path + companion.suffix;
    const std::string moved = target + companion.suffix;
    if (!companion.holds_data) {
      // An index, rebuilt from the WAL when needed: the one beside the file goes, and
      // one left under the free name by no file of its own is stale.
      for (const auto& index : {file, moved}) {
        fs::remove(index, failure);
        if (failure) {
          *error = Quoted(index) + " stays: " + failure.message();
          return {};
        }
      }
      continue;
    }
    if (!Exists(file)) continue;
    if (!RenameWithoutReplacing(file, moved)) {
      *error = Quoted(file) + " stays: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

}  // namespace versetta
