#include "app/application.h"

// Hands the command line to RunVersetta and returns its result as the exit status.
int main(int argc, char** argv) { return versetta::RunVersetta(argc, argv); }
