// Whole-file reading and crash-safe whole-file writing. A write goes to a new file
// beside the target, is flushed to disk and then renamed over the target, so the
// target is always either the old file or the new one, never a half-written mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace versetta {

// Reads the whole file. Fails with "Cannot open file ..." when it cannot be
// opened and "Stream read error" when reading fails.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`. Fails with "Cannot create file ..."
// when the new file cannot be made and "Stream write error" when writing, flushing
// or the final rename fails; the previous file is then left as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace versetta
