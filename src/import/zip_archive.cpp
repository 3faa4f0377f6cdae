/*
 * Opens a zip held in memory with libzip and checks every entry's declared sizes in the
 * constructor, before anything is unpacked. Read later unpacks one entry by name into a string
 * sized from its stat. The object owns archive_ and discards it in the destructor. file_ names the
 * file in each refusal.
 */
#include "import/zip_archive.h"

#include <zip.h>

#include <algorithm>

#include "import/import_limits.h"
#include "import/import_refusal.h"

namespace versetta {

ZipArchive::ZipArchive(std::string_view bytes, const std::string& file) : file_(file) {
  zip_error_t error;
  zip_error_init(&error);
  // The last-but-one argument, 0, tells libzip not to free the buffer. The bytes are not copied,
  // so they must outlive this object.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source != nullptr) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive_ == nullptr) {
    // After a failed open the source still belongs to the caller, so it is freed here; after a
    // successful open, the archive owns it.
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    throw ImportRefusal(RefusalReason::kDamaged, file_, "it is damaged (not a readable zip)");
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0 || static_cast<std::size_t>(count) > kZipEntryLimit) {
    // The constructor throws before it completes, so the destructor will not run; the archive has
    // to be discarded here.
    zip_discard(archive_);
    throw ImportRefusal(RefusalReason::kZipBomb, file_, "it holds too many entries");
  }
  std::size_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // Entries whose stat fails are skipped. Entries without both sizes count as 0.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
    const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0 && (stat.valid & ZIP_STAT_COMP_SIZE) != 0;
    const std::size_t size = sized ? static_cast<std::size_t>(stat.size) : 0;
    const std::size_t packed = sized ? static_cast<std::size_t>(stat.comp_size) : 0;
    // Each addend is capped at the limit + 1, so the sum cannot wrap, yet one oversized entry
    // still exceeds the limit.
    total += std::min(size, kZipUnpackedLimit + 1);
    // Small entries may pack far below their size (runs of blanks); large ones may not.
    const bool bomb_ratio =
        size > 1024 * 1024 && size / std::max<std::size_t>(packed, 1) > kZipRatioLimit;
    if (total > kZipUnpackedLimit || bomb_ratio) {
      zip_discard(archive_);
      throw ImportRefusal(RefusalReason::kZipBomb, file_,
                          "it would unpack to far more than it holds (a zip bomb)");
    }
  }
}

ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::optional<std::string> ZipArchive::Read(const std::string& name) {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    throw ImportRefusal(RefusalReason::kDamaged, file_, "it is damaged");
  }
  zip_file_t* entry = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (entry == nullptr) {
    throw ImportRefusal(RefusalReason::kDamaged, file_, "it is damaged or encrypted");
  }
  // The size was checked against the limits when the archive was opened.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(entry, bytes.data(), bytes.size());
  zip_fclose(entry);
  // A short read is refused just like a failed one.
  if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) {
    throw ImportRefusal(RefusalReason::kDamaged, file_, "it is damaged");
  }
  return bytes;
}

}  // namespace versetta
