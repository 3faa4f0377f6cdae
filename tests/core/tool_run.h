// versetta-data run as a program by the core tests: its exit status, output and
// messages.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace versetta::test {

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// `args` are quoted by the caller; `environment` (NAME=value ...) is set for the tool
// alone. The output and messages are kept in files of `folder`, or the output goes to
// `output` when one is given.
inline ToolResult RunTool(const TempFolder& folder, const std::string& args,
                          const std::string& environment = "", const std::string& output = "") {
  const auto out = output.empty() ? folder / "stdout.txt" : std::filesystem::path(output);
  const auto err = folder / "stderr.txt";
  const std::string command = environment + " '" + VERSETTA_DATA_TOOL + "' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output.empty() ? Slurp(out) : "", Slurp(err)};
}

}  // namespace versetta::test
