// Setting a damaged progress store aside, with the files SQLite keeps beside it, so
// that a fresh store can begin in its place and nothing set aside is lost.
#pragma once

#include <string>

namespace versetta {

// Moves the store at `path`, its -wal and -journal files going with it and its -shm
// file removed, to the first name of "<path>.damaged", "<path>.damaged.1", ... that
// neither a file set aside before nor the data of one takes. Nothing there is ever
// replaced. The name taken, or an empty one with `error` filled.
std::string SetStoreAside(const std::string& path, std::string* error);

}  // namespace versetta
