// versetta-data: inspects, backs up and builds Versetta's data files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storage/file_io.h"
#include "storage/file_store.h"
#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "storage/utf8_codec.h"
#include "tools/due_command.h"
#include "tools/json_writer.h"
#include "tools/progress_command.h"
#include "tools/sheet_command.h"
#include "tools/terminal_text.h"
#include "tools/titles_command.h"
#include "tools/usage_error.h"

namespace versetta {
namespace {

using Args = std::vector<std::string>;

// All the files of one container together: as much as any data file may be.
constexpr std::uint64_t kMaxUnpackedSize = kMaxDataFileSize;

// The usage text: a UsageError that reaches RunCommand prints it to standard error with exit
// status 2, while --help prints it to standard output with two more lines.
constexpr const char* kUsage =
    "usage: versetta-data COMMAND ...\n"
    "  pack OUTPUT FILE...       an SFP1 container of the FILEs\n"
    "  unpack CONTAINER DIR      every stored file into DIR\n"
    "  list CONTAINER            each stored file's name and unpacked size\n"
    "  dump TABLEFILE            the table as JSON\n"
    "  copy INPUT OUTPUT         load INPUT and save it to OUTPUT\n"
    "  titles TEXTSFILE [--sort az|za] [--filter TEXT]\n"
    "                            the titles of a texts.dat, one per line\n"
    "  sheet [--mode M] [--amount N] [--spread] [--seed S] [--columns C]\n"
    "        [--html | --pdf OUT | --count] TEXTFILE\n"
    "                            a practice sheet of TEXTFILE as the view shows it\n"
    "  progress DATAFOLDER [--json]\n"
    "                            the recall checks recorded in DATAFOLDER, read only\n"
    "  due DATAFOLDER [--json]   the checked texts of DATAFOLDER, the most urgent first\n";

// Each input is stored under its base name only, so "texts/notes.dat" is stored as "notes.dat".
// Nothing is written until every input has been read and the whole container built in memory.
int Pack(const Args& args) {
  // The output and at least one input: "pack OUT" alone is a usage error.
  if (args.size() < 2) throw UsageError{};
  std::vector<StoredFile> files;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::filesystem::path path(args[i]);
    files.push_back({path.filename().string(), ReadWholeFile(path)});
  }
  const auto container = FileStore::Write(files);
  NamingTheFileOnFailure(args[0], [&] { WriteFileAtomically(args[0], container); });
  return 0;
}

// A stored name becomes a file name in the output folder: only a plain base name that
// a terminal prints as it is will do.
void CheckStoredName(const std::string& name) {
  // A name is refused when it is empty, "." or "..", or when any byte is a control byte (below
  // 0x20, or 0x7F), a slash or a backslash. Bytes from 0x80 up pass, so UTF-8 names are kept:
  // "notes.dat" passes, while "sub/notes.dat" and a name holding a tab throw.
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     std::none_of(name.begin(), name.end(), [](char c) {
                       const auto u = static_cast<unsigned char>(c);
                       return u < 0x20 || u == 0x7F || c == '/' || c == '\\';
                     });
  if (!plain) throw StorageError("Unsafe stored file name \"" + TerminalText(name) + "\"");
}

// Returned rather than thrown, so the caller throws it where the link is found.
StorageError LinkInTheWay(const std::string& name) {
  return StorageError("The stored file \"" + TerminalText(name) +
                      "\" is not unpacked: a symbolic link of that name is in the folder");
}

int Unpack(const Args& args) {
  if (args.size() != 2) throw UsageError{};
  const auto container = ReadWholeFile(args[0]);
  const auto entries = FileStore::Entries(container);
  // Everything is checked before anything is written: the names, the size of the
  // whole, and every block.
  std::set<std::string> names;
  // A 64-bit sum checked after each entry, so the error names the limit as soon as the running
  // total first passes it.
  std::uint64_t total = 0;
  for (const auto& entry : entries) {
    CheckStoredName(entry.Name);
    // insert reports false for a name already in the set, which would make two entries write to
    // one file.
    if (!names.insert(entry.Name).second) {
      throw StorageError("Two stored files are called \"" + TerminalText(entry.Name) + "\"");
    }
    total += entry.Size;
    if (total > kMaxUnpackedSize) {
      throw StorageError("The stored files would unpack to more than " +
                         std::to_string(kMaxUnpackedSize) + " bytes");
    }
  }
  // Every entry is decoded with a sink that drops the pieces, so a bad block shows up here, before
  // the folder is made or any file written.
  for (const auto& entry : entries) FileStore::UnpackEntry(entry, [](auto) {});
  // A link in the folder could lead anywhere: it is refused, never written through.
  const std::filesystem::path folder(args[1]);
  for (const auto& entry : entries) {
    // symlink_status with an error_code does not throw; a name not yet in the folder gives a
    // status that is not a link, so it passes.
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder / entry.Name, error))) {
      throw LinkInTheWay(entry.Name);
    }
  }

  // create_directories throws filesystem_error on failure, which RunCommand reports as a folder it
  // cannot create.
  std::filesystem::create_directories(folder);
  for (const auto& entry : entries) {
    const auto path = folder / entry.Name;
    NamingTheFileOnFailure(path.string(), [&] {
      // Refused here too, should a link be made in the meantime.
      AtomicFileWriter file(path, std::nullopt, LinkRule::Refuse);
      FileStore::UnpackEntry(entry,
                             [&](std::span<const std::uint8_t> piece) { file.Write(piece); });
      file.Commit();
    });
  }
  return 0;
}

int List(const Args& args) {
  if (args.size() != 1) throw UsageError{};
  // Names and stated sizes only: nothing is unpacked.
  const auto container = ReadWholeFile(args[0]);
  for (const auto& entry : FileStore::Entries(container)) {
    std::cout << TerminalText(entry.Name) << '\t' << entry.Size << '\n';
  }
  return 0;
}

// Each alternative of the view has its own JSON form: empty gives null, an int32 its decimal
// digits (-5 gives -5), a bool true or false, and a string view is decoded by Utf8Codec before it
// is escaped as a JSON string.
std::string ValueJson(const ValueView& value) {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (const auto* v = std::get_if<std::int32_t>(&value)) return std::to_string(*v);
  if (const auto* v = std::get_if<bool>(&value)) return *v ? "true" : "false";
  return JsonString(Utf8Codec::Decode(std::get<std::string_view>(value)));
}

// Prints one JSON object holding the decoded version, the fields as name, numeric type, size and
// precision, and the records as arrays with one value per field, in field order.
int Dump(const Args& args) {
  if (args.size() != 1) throw UsageError{};
  Table table;
  const auto version = TableFile::Decode(table, ReadWholeFile(args[0]));
  // Written as it goes: the text of a large table is never held whole.
  std::ostream& out = std::cout;
  out << "{\"version\": " << version << ", \"fields\": [";
  const auto& fields = table.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out << ", ";
    out << "{\"name\": " << JsonString(std::string_view(fields[i].Name))
        << ", \"type\": " << static_cast<int>(fields[i].Type) << ", \"size\": " << fields[i].Size
        << ", \"precision\": " << fields[i].Precision << "}";
  }
  out << "], \"records\": [";
  const auto& records = table.Records();
  // Reused for every record. values[f] is read for every field, so Views must leave one view per
  // field in it.
  std::vector<ValueView> values;
  for (std::size_t r = 0; r < records.Size(); ++r) {
    out << (r ? ", [" : "[");
    records.Views(r, values);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f) out << ", ";
      out << ValueJson(values[f]);
    }
    out << "]";
  }
  out << "]}\n";
  return 0;
}

// A round trip through a Table: OUTPUT gets the table in whatever form Save writes, not a byte
// copy of INPUT.
int Copy(const Args& args) {
  if (args.size() != 2) throw UsageError{};
  Table table;
  TableFile::Load(table, args[0]);
  NamingTheFileOnFailure(args[1], [&] { TableFile::Save(table, args[1]); });
  return 0;
}

int RunCommand(int argc, char** argv) {
  const std::map<std::string, std::function<int(const Args&)>> commands = {
      {"pack", Pack},
      {"unpack", Unpack},
      {"list", List},
      {"dump", Dump},
      {"copy", Copy},
      {"sheet", SheetCommand},
      {"titles", [](const Args& args) { return TitlesCommand(args, std::cout); }},
      {"progress", [](const Args& args) { return ProgressCommand(args, std::cout); }},
      {"due", [](const Args& args) { return DueCommand(args, std::cout, SystemClock()); }},
  };
  // --help, -h and --version are taken only as the sole argument; "versetta-data pack --help" goes
  // to pack.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage << "  --help                    this usage\n"
              << "  --version                 the version\n";
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "versetta-data " << VERSETTA_VERSION << '\n';
    return 0;
  }
  try {
    if (argc < 2) throw UsageError{};
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) throw UsageError{};
    // A command gets the arguments after its own name: "list box.sfp" calls List with {"box.sfp"}.
    return command->second(Args(argv + 2, argv + argc));
  } catch (const UsageError&) {
    std::cerr << kUsage;
    return 2;
  } catch (const StorageError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    // path1 is the first path given to the filesystem call that failed.
    std::cerr << "Cannot create folder \"" << error.path1().string() << "\". "
              << error.code().message() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

// Whether everything the command printed reached standard output; when it did not
// (a full disk, a closed descriptor), a message says so, since the exit status alone
// would otherwise report a short listing as complete.
bool OutputWritten() {
  // Cleared first, so a value left in errno by an earlier call is not reported as the cause.
  errno = 0;
  std::cout.flush();
  // Both buffers are flushed, the C++ stream's first and then C's stdout, since either may still
  // hold output.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  // good() and ferror also catch a write that failed before this flush, not only the flush itself.
  if (flushed && std::cout.good() && std::ferror(stdout) == 0) return true;
  std::cerr << "Cannot write standard output. "
            << (error != 0 ? std::strerror(error) : kStreamWriteError) << '\n';
  return false;
}

int Run(int argc, char** argv) {
  const int status = RunCommand(argc, argv);
  // An output failure turns a status of 0 into 1 but keeps the command's own status when it
  // already failed.
  if (!OutputWritten()) return status != 0 ? status : 1;
  return status;
}

}  // namespace
}  // namespace versetta

int main(int argc, char** argv) { return versetta::Run(argc, argv); }
