/*
 * Builds a refusal whose message quotes the file's name before the reason, keeping its
 * RefusalReason.
 */
#include "import/import_refusal.h"

namespace versetta {

ImportRefusal::ImportRefusal(RefusalReason reason, const std::string& file, const std::string& why)
    : std::runtime_error("Cannot import \"" + file + "\": " + why), reason_(reason) {}

}  // namespace versetta
