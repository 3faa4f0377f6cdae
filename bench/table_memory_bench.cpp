// Peak memory of the table readers against the size of the file they read:
// `versetta-data copy` and `dump` on tables of nulls (the fewest bytes a record can
// take in a file) and on tables of random texts, of 20 MB and 100 MB; and the program
// itself, to its first frame, on such a texts.dat.
//
// Each figure is the peak resident memory of the process above that of the same
// command on a one-record table, measured in the same run, as a multiple of the
// file's size. The goal is at most 4 x the file's size + 50 MB.
//
//   cmake --preset bench && cmake --build --preset bench -j2 --target table_memory_bench
//   build/bench/bench/table_memory_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "storage/byte_reader.h"

namespace {

namespace fs = std::filesystem;
using versetta::ByteWriter;

constexpr double kMB = 1024.0 * 1024.0;
constexpr double kGoalFactor = 4.0;
constexpr double kGoalSlackMB = 50.0;

struct Layout {
  std::uint16_t version;
  std::vector<std::string> fields;  // all Memo
};

void WriteHeader(ByteWriter& out, const Layout& layout, std::int32_t records) {
  out.U16(layout.version);
  out.U16(static_cast<std::uint16_t>(layout.fields.size()));
  for (const auto& name : layout.fields) {
    out.U16(static_cast<std::uint16_t>(name.size()));
    out.Chars(name);
    out.U16(16);  // Memo
    out.U16(0);
    if (layout.version >= 3) out.I32(0);
  }
  if (layout.version >= 1) out.U16(0);
  out.I32(records);
}

void Flush(std::ofstream& file, ByteWriter& out) {
  file.write(reinterpret_cast<const char*>(out.Data().data()),
             static_cast<std::streamsize>(out.Size()));
  out.Data().clear();
}

// A table of `records` records of nulls only.
std::uintmax_t WriteNulls(const fs::path& path, const Layout& layout, std::int32_t records) {
  std::ofstream file(path, std::ios::binary);
  ByteWriter out;
  WriteHeader(out, layout, records);
  const std::size_t record_bytes = layout.fields.size() * (layout.version >= 2 ? 4 : 2);
  for (std::int32_t r = 0; r < records; ++r) {
    for (std::size_t b = 0; b < record_bytes; ++b) out.U8(0);
    if (out.Size() > (1 << 20)) Flush(file, out);
  }
  Flush(file, out);
  file.close();
  return fs::file_size(path);
}

// Texts of random lengths, a fifth of them null, until the file holds `size` bytes.
std::uintmax_t WriteRandom(const fs::path& path, const Layout& layout, std::uintmax_t size) {
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> records;
  std::uintmax_t bytes = 64;
  while (bytes < size) {
    std::vector<std::string> record;
    for (std::size_t f = 0; f < layout.fields.size(); ++f) {
      const bool null = random() % 5 == 0;
      const std::size_t length = null ? 0 : 1 + random() % (f == 0 ? 40 : 2000);
      std::string value(length, ' ');
      for (auto& c : value) c = static_cast<char>('a' + random() % 26);
      bytes += 4 + length;
      record.push_back(std::move(value));
    }
    records.push_back(std::move(record));
  }
  std::ofstream file(path, std::ios::binary);
  ByteWriter out;
  WriteHeader(out, layout, static_cast<std::int32_t>(records.size()));
  for (const auto& record : records) {
    for (const auto& value : record) {
      out.U32(static_cast<std::uint32_t>(value.size()));
      out.Chars(value);
    }
    if (out.Size() > (1 << 20)) Flush(file, out);
  }
  Flush(file, out);
  file.close();
  return fs::file_size(path);
}

// Runs `args` with its output thrown away and returns its peak resident memory in kB
// (which starts from what this process holds when it forks).
long PeakKb(const std::vector<std::string>& args) {
  std::fflush(stdout);  // or the child's copy of the buffer is written out again
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* sink = std::freopen("/dev/null", "w", stdout);
    (void)sink;
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  return usage.ru_maxrss;
}

#ifdef VERSETTA_PROGRAM
// Starts the program offscreen on the data folder `data`, reads its first-frame report
// (which gives its peak resident memory by then) and ends it; returns that peak in kB.
long ProgramPeakKb(const fs::path& data, const fs::path& runtime) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::exit(1);
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_ends[1], STDERR_FILENO);
    ::close(pipe_ends[0]);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("VERSETTA_REPORT_FIRST_FRAME", "1", 1);
    ::execl(VERSETTA_PROGRAM, VERSETTA_PROGRAM, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(pipe_ends[1]);
  std::FILE* report = ::fdopen(pipe_ends[0], "r");
  char line[512];
  long peak = -1;
  while (peak < 0 && std::fgets(line, sizeof line, report) != nullptr) {
    if (const char* at = std::strstr(line, "VmHWM ");
        at && std::strncmp(line, "first frame", 11) == 0) {
      peak = std::strtol(at + 6, nullptr, 10);
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  std::fclose(report);
  if (peak < 0) {
    std::fprintf(stderr, "the program gave no first frame\n");
    std::exit(1);
  }
  return peak;
}
#endif

bool Report(const std::string& what, std::uintmax_t file_bytes, long peak_kb, long base_kb) {
  const double file_mb = static_cast<double>(file_bytes) / kMB;
  const double above_mb = static_cast<double>(peak_kb - base_kb) / 1024.0;
  const bool met = above_mb <= kGoalFactor * file_mb + kGoalSlackMB;
  std::printf("%-44s %7.1f MB file  peak %7.1f MB above baseline = %5.2f x file  %s\n",
              what.c_str(), file_mb, above_mb, above_mb / file_mb, met ? "ok" : "OVER GOAL");
  return met;
}

}  // namespace

int main() {
  const fs::path folder =
      fs::temp_directory_path() / ("versetta-memory-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string tool = VERSETTA_DATA_TOOL;
  const Layout texts{3, {"title", "text"}};
  const Layout least{0, {"n"}};  // two bytes a record

  struct Table {
    std::string name;
    fs::path path;
  };
  const fs::path tiny = folder / "tiny.dat";
  std::vector<Table> tables;
  for (const int mb : {20, 100}) {
    const std::string n = std::to_string(mb);
    tables.push_back({"texts layout, nulls, " + n + " MB", folder / ("nulls" + n + ".dat")});
    tables.push_back(
        {"one field, version 0, nulls, " + n + " MB", folder / ("least" + n + ".dat")});
    tables.push_back(
        {"texts layout, random texts, " + n + " MB", folder / ("random" + n + ".dat")});
  }
  // The tables are made in a process of their own: a child's peak starts from what its
  // parent holds when it forks, so this one stays small.
  if (const pid_t maker = ::fork(); maker == 0) {
    WriteNulls(tiny, texts, 1);
    for (std::size_t i = 0; i < tables.size(); i += 3) {
      const std::uintmax_t size = (i == 0 ? 20u : 100u) << 20;
      WriteNulls(tables[i].path, texts, static_cast<std::int32_t>(size / 8));
      WriteNulls(tables[i + 1].path, least, static_cast<std::int32_t>(size / 2));
      WriteRandom(tables[i + 2].path, texts, size);
    }
    std::_Exit(0);
  } else {
    ::waitpid(maker, nullptr, 0);
  }
  const long copy_base = PeakKb({tool, "copy", tiny.string(), (folder / "out.dat").string()});
  const long dump_base = PeakKb({tool, "dump", tiny.string()});

  bool all_met = true;
  for (const auto& table : tables) {
    const long copy = PeakKb({tool, "copy", table.path.string(), (folder / "out.dat").string()});
    const std::uintmax_t bytes = fs::file_size(table.path);
    all_met &= Report("copy: " + table.name, bytes, copy, copy_base);
    const long dump = PeakKb({tool, "dump", table.path.string()});
    all_met &= Report("dump: " + table.name, bytes, dump, dump_base);
  }

#ifdef VERSETTA_PROGRAM
  // The program to its first frame, offscreen, with the table as its texts.dat.
  auto start = [&](const fs::path& texts_dat) {
    const fs::path data = folder / "data";
    fs::remove_all(data);
    fs::create_directories(data / "Versetta");
    fs::copy_file(texts_dat, data / "Versetta" / "texts.dat");
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all);
    return ProgramPeakKb(data, folder / "run");
  };
  const long program_base = start(tiny);
  for (const auto& table : tables) {
    if (table.name.rfind("texts layout", 0) != 0) continue;
    all_met &= Report("program: " + table.name, fs::file_size(table.path), start(table.path),
                      program_base);
  }
#endif

  fs::remove_all(folder);
  return all_met ? 0 : 1;
}
