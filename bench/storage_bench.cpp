// Load and Save of a 20 MB texts.dat (2,000 texts of 10 KB) against a plain read,
// and a plain write plus flush, of the same bytes.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ratio_reporter.h"
#include "storage/file_io.h"
#include "storage/table_file.h"

namespace {

using namespace versetta;

// Named after this process id and created once, so parallel runs keep apart; main removes it at
// the end.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("versetta-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Built once: each body repeats a numbered line until it reaches 10,240 bytes and is then cut to
// exactly that, so 2,000 records give about 20 MB of text.
const Table& BigTable() {
  static const Table table = [] {
    Table t;
    t.AddField("title", FieldType::Memo);
    t.AddField("text", FieldType::Memo);
    for (int i = 0; i < 2000; ++i) {
      std::string body;
      while (body.size() < 10 * 1024)
        body += "It was many and many a year ago, " + std::to_string(i) + "\r\n";
      body.resize(10 * 1024);
      t.Records().Append({"Text number " + std::to_string(i), body});
    }
    return t;
  }();
  return table;
}

// Saved once on first use, so PlainRead and Load read the same bytes.
std::filesystem::path BigFile() {
  static const std::filesystem::path path = [] {
    auto p = Folder() / "texts.dat";
    TableFile::Save(BigTable(), p);
    return p;
  }();
  return path;
}

void PlainRead(benchmark::State& state) {
  const auto path = BigFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(path));
}

void Load(benchmark::State& state) {
  const auto path = BigFile();
  for (auto _ : state) {
    Table table;
    TableFile::Load(table, path);
    benchmark::DoNotOptimize(table);
  }
}

void PlainWriteAndFlush(benchmark::State& state) {
  // Encoded once outside the loop, so only opening, writing, fsync and closing are timed.
  const auto bytes = TableFile::Encode(BigTable());
  const auto path = Folder() / "plain.dat";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t done = 0;
    // Repeats write until every byte is out, since a write may take fewer bytes, and stops on an
    // error or a zero write.
    while (done < bytes.size()) {
      const auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::fsync(fd);
    ::close(fd);
  }
}

void Save(benchmark::State& state) {
  // Its own file, so saving never changes the texts.dat that Load reads.
  const auto path = Folder() / "saved.dat";
  for (auto _ : state) TableFile::Save(BigTable(), path);
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainWriteAndFlush)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  // Wall time is compared here, so time spent waiting on the disk counts; Load may take twice a
  // plain read and Save one and a half times a plain write with flush.
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"Load/min_time:1.000", "PlainRead/min_time:1.000", 2.0},
       {"Save/min_time:1.000", "PlainWriteAndFlush/min_time:1.000", 1.5}});
  std::filesystem::remove_all(Folder());
  return status;
}
