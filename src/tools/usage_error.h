// Thrown by a versetta-data command on wrong usage: the usage text is printed and the
// exit status is 2.
#pragma once

namespace versetta {

struct UsageError {};

}  // namespace versetta
