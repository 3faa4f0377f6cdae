// Why a file brought no texts in. The message names the file and the reason, ready to
// show as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace versetta {

enum class RefusalReason {
  kNotSupported,  // not one of the formats we read
  kEmpty,         // no bytes, or no words once read
  kNotText,       // binary bytes in a file named as text
  kTooLarge,      // the file, or a text from it, is beyond what the collection takes
  kUnknownEncoding,
  kDamaged,  // a broken container or document
  kZipBomb,  // a zip that would unpack beyond the limits, or holds too many entries
};

class ImportRefusal : public std::runtime_error {
 public:
  ImportRefusal(RefusalReason reason, const std::string& file, const std::string& why);
  RefusalReason Reason() const { return reason_; }

 private:
  RefusalReason reason_;
};

}  // namespace versetta
