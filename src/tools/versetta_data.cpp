// versetta-data: inspects, backs up and builds Versetta's data files.
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "storage/file_io.h"
#include "storage/file_store.h"
#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "storage/utf8_codec.h"
#include "tools/json_writer.h"
#include "tools/sheet_command.h"
#include "tools/titles_command.h"
#include "tools/usage_error.h"

namespace versetta {
namespace {

using Args = std::vector<std::string>;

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
    "        [--html] [--count] TEXTFILE\n"
    "                            a practice sheet of TEXTFILE as the view shows it\n";

int Pack(const Args& args) {
  if (args.size() < 2) throw UsageError{};
  std::vector<StoredFile> files;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::filesystem::path path(args[i]);
    files.push_back({path.filename().string(), ReadWholeFile(path)});
  }
  WriteFileAtomically(args[0], FileStore::Write(files));
  return 0;
}

int Unpack(const Args& args) {
  if (args.size() != 2) throw UsageError{};
  const auto store = FileStore::Read(ReadWholeFile(args[0]));
  const std::filesystem::path folder(args[1]);
  std::filesystem::create_directories(folder);
  for (const auto& file : store.Files()) {
    // A stored name is a base name; anything that would leave DIR is refused.
    const std::filesystem::path name(file.Name);
    if (file.Name.empty() || name.has_parent_path() || name.filename() != name ||
        file.Name == "." || file.Name == "..") {
      throw StorageError("Unsafe stored file name \"" + file.Name + "\"");
    }
    WriteFileAtomically(folder / name, file.Contents);
  }
  return 0;
}

int List(const Args& args) {
  if (args.size() != 1) throw UsageError{};
  const auto store = FileStore::Read(ReadWholeFile(args[0]));
  for (const auto& file : store.Files()) {
    std::cout << file.Name << '\t' << file.Contents.size() << '\n';
  }
  return 0;
}

std::string ValueJson(const FieldValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (const auto* v = std::get_if<std::int32_t>(&value)) return std::to_string(*v);
  if (const auto* v = std::get_if<bool>(&value)) return *v ? "true" : "false";
  return JsonString(Utf8Codec::Decode(std::get<std::string>(value)));
}

int Dump(const Args& args) {
  if (args.size() != 1) throw UsageError{};
  Table table;
  const auto version = TableFile::Decode(table, ReadWholeFile(args[0]));
  std::string out = "{\"version\": " + std::to_string(version) + ", \"fields\": [";
  const auto& fields = table.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ", ";
    out += "{\"name\": " + JsonString(std::string_view(fields[i].Name)) +
           ", \"type\": " + std::to_string(static_cast<int>(fields[i].Type)) +
           ", \"size\": " + std::to_string(fields[i].Size) +
           ", \"precision\": " + std::to_string(fields[i].Precision) + "}";
  }
  out += "], \"records\": [";
  const auto& records = table.Records();
  for (std::size_t r = 0; r < records.size(); ++r) {
    out += r ? ", [" : "[";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f) out += ", ";
      out += ValueJson(records[r][f]);
    }
    out += "]";
  }
  out += "]}\n";
  std::cout << out;
  return 0;
}

int Copy(const Args& args) {
  if (args.size() != 2) throw UsageError{};
  Table table;
  TableFile::Load(table, args[0]);
  TableFile::Save(table, args[1]);
  return 0;
}

int Run(int argc, char** argv) {
  const std::map<std::string, std::function<int(const Args&)>> commands = {
      {"pack", Pack},
      {"unpack", Unpack},
      {"list", List},
      {"dump", Dump},
      {"copy", Copy},
      {"sheet", SheetCommand},
      {"titles", [](const Args& args) { return TitlesCommand(args, std::cout); }},
  };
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
    return command->second(Args(argv + 2, argv + argc));
  } catch (const UsageError&) {
    std::cerr << kUsage;
    return 2;
  } catch (const StorageError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "Cannot create folder \"" << error.path1().string() << "\". "
              << error.code().message() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

}  // namespace
}  // namespace versetta

int main(int argc, char** argv) { return versetta::Run(argc, argv); }
