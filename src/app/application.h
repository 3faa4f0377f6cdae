// Starts the Versetta program: the application object, its windows and the event
// loop. Returns the exit status.
#pragma once

namespace versetta {

int RunVersetta(int argc, char** argv);

}  // namespace versetta
