// versetta-data sheet: a practice sheet from a text file, for printing, and the way
// to try the engine from outside.
//
//   versetta-data sheet [--mode M] [--amount N] [--spread] [--seed S]
//                       [--columns C] [--html | --pdf OUT | --count] TEXTFILE
//
// Does what a person would: hand the text over, Rewrap, Render(true); switch
// SpreadEvenly on (Render(true)); select the mode (default 1, "Show all";
// Render(true)); move the amount to N within the mode's range (Render(true) on a
// real change). Prints the view's lines (standard UTF-8, LF, cover marks as byte
// 03), or with --html the export's exact bytes in the "White" scheme, or with
// --count the word-count caption and a line end, or with --pdf writes the practice
// sheet the program prints to OUT (rows wrapped to the page unless --columns says).
#pragma once

#include <string>
#include <vector>

namespace versetta {

// Returns the exit status: 0, or 2 after printing its usage line on wrong usage.
// A file that cannot be read throws StorageError.
int SheetCommand(const std::vector<std::string>& args);

}  // namespace versetta
