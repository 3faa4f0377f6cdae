// The program's command line: --help and --version are answered before any
// window or display is needed; Qt's own options (-platform, -style, ...) are
// let through for the application object to take.
#pragma once

#include <optional>

namespace versetta {

// Returns the exit status when the command line asks for no window: 0 after the
// help or the version, 2 after a wrong argument (with a message on standard error).
// Returns nothing when the program should start.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace versetta
