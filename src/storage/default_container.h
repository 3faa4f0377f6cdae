// The packed container ("SFP1") of the default collection, made by the build from
// the plain texts in resources/ and carried inside the program. It holds one file,
// "texts.dat".
#pragma once

#include <cstdint>
#include <span>

namespace versetta {

std::span<const std::uint8_t> DefaultContainer();

}  // namespace versetta
