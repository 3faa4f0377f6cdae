// Build step: makes a texts.dat from plain-text files.
//   make_texts_table OUTPUT TITLE FILE [TITLE FILE]...
// Line ends become CR LF and the final line break is dropped, as the editor
// stores texts.
#include <iostream>
#include <string>

#include "storage/file_io.h"
#include "storage/storage_error.h"
#include "storage/table_file.h"

int main(int argc, char** argv) {
  using namespace versetta;
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::cerr << "usage: make_texts_table OUTPUT TITLE FILE [TITLE FILE]...\n";
    return 2;
  }
  try {
    Table table;
    table.AddField("title", FieldType::Memo);
    table.AddField("text", FieldType::Memo);
    for (int i = 2; i + 1 < argc; i += 2) {
      const auto raw = ReadWholeFile(argv[i + 1]);
      std::string text;
      for (std::uint8_t b : raw) {
        if (b == '\r') continue;
        if (b == '\n')
          text += "\r\n";
        else
          text += static_cast<char>(b);
      }
      while (text.ends_with("\r\n")) text.resize(text.size() - 2);
      table.Records().Append({std::string(argv[i]), text});
    }
    TableFile::Save(table, argv[1]);
  } catch (const StorageError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
