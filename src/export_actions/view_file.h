// Writing an exported file of the practice view: replaced whole or not at all
// (written beside, flushed, renamed over), and when that fails the person is told
// which file and why while an older file of that name stays as it was.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace versetta {

// False, after telling the person, when the file could not be written.
bool WriteViewFile(const QString& path, std::span<const std::uint8_t> bytes);

// An export the program was killed in the middle of leaves its temporary file beside
// the page for good; this takes away, from the folder of `path`, those of exported
// files whose process is gone.
void RemoveLeftoverExports(const QString& path);

}  // namespace versetta
