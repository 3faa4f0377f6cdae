#include "import/text_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <cstdint>
#include <memory>

#include "import/import_refusal.h"

namespace versetta {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// A control character that no text file holds (tab, line feed, form feed, carriage
// return and escape, which ISO-2022 uses, are text).
bool IsStrayControl(std::uint32_t code) {
  return code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0C && code != 0x0D &&
         code != 0x1B;
}

// How much bytes without a mark look like UTF-16 in the given order: -1 when they
// cannot be (an odd length, a broken surrogate pair, a stray control or nothing), else
// the number of units in the Latin, space and punctuation range.
long Utf16Score(std::string_view bytes, bool little_endian) {
  if (bytes.size() % 2 != 0) return -1;
  long common = 0;
  bool pending_high = false;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    const std::uint32_t unit = little_endian ? (a | (b << 8)) : ((a << 8) | b);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (pending_high != low) return -1;
    pending_high = high;
    if (IsStrayControl(unit) || unit == 0xFFFE || unit == 0xFFFF) return -1;
    if (unit < 0x250) ++common;
  }
  return pending_high ? -1 : common;
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
struct DetectorCloser {
  void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// The legacy encoding ICU's detector finds most likely, or windows-1252 when it finds none.
std::string DetectLegacy(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) return "windows-1252";
  // The detector reads a sample; the start of a file tells its encoding.
  const auto sample = bytes.substr(0, 64 * 1024);
  ucsdet_setText(detector.get(), sample.data(), static_cast<std::int32_t>(sample.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
  if (U_FAILURE(status) || match == nullptr) return "windows-1252";
  const char* name = ucsdet_getName(match, &status);
  if (U_FAILURE(status) || name == nullptr) return "windows-1252";
  return name;
}

}  // namespace

bool TextDecoder::Convert(std::string_view bytes, const std::string& encoding, std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> from(ucnv_open(encoding.c_str(), &status));
  if (U_FAILURE(status)) return false;
  std::unique_ptr<UConverter, ConverterCloser> to(ucnv_open("UTF-8", &status));
  if (U_FAILURE(status)) return false;
  // Four UTF-8 bytes are the most any input byte can become (with U+FFFD for a bad one).
  utf8.assign(bytes.size() * 4 + 4, '\0');
  const char* source = bytes.data();
  char* target = utf8.data();
  UChar pivot[1024];
  UChar* pivot_source = pivot;
  UChar* pivot_target = pivot;
  ucnv_convertEx(to.get(), from.get(), &target, utf8.data() + utf8.size(), &source,
                 bytes.data() + bytes.size(), pivot, &pivot_source, &pivot_target,
                 pivot + std::size(pivot), true, true, &status);
  if (U_FAILURE(status)) return false;
  utf8.resize(static_cast<std::size_t>(target - utf8.data()));
  // A converter keeps a byte-order mark as U+FEFF; the text does not need it.
  if (StartsWith(utf8, "\xEF\xBB\xBF")) utf8.erase(0, 3);
  return true;
}

DecodedText TextDecoder::Decode(std::string_view bytes, const std::string& file,
                                const std::string& forced) {
  DecodedText decoded;
  if (!forced.empty()) {
    if (!Convert(bytes, forced, decoded.Utf8)) {
      throw ImportRefusal(RefusalReason::kUnknownEncoding, file,
                          "\"" + forced + "\" is not an encoding this program knows");
    }
    decoded.Encoding = forced;
    return decoded;
  }
  std::string encoding;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    encoding = "UTF-8";
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    encoding = "UTF-16LE";
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    encoding = "UTF-16BE";
  } else if (bytes.find('\0') != std::string_view::npos) {
    // Only UTF-16 puts zero bytes in text; anything else with them is not text.
    const long little = Utf16Score(bytes, true);
    const long big = Utf16Score(bytes, false);
    if (little <= 0 && big <= 0) {
      throw ImportRefusal(RefusalReason::kNotText, file, "it is not a text file");
    }
    encoding = little >= big ? "UTF-16LE" : "UTF-16BE";
  } else if (IsValidUtf8(bytes)) {
    encoding = "UTF-8";
  } else {
    encoding = DetectLegacy(bytes);
  }
  if (!Convert(bytes, encoding, decoded.Utf8)) {
    throw ImportRefusal(RefusalReason::kDamaged, file, "its text cannot be read");
  }
  // Control characters throughout mean a binary file, whatever its name says.
  std::size_t stray = 0;
  for (const char c : decoded.Utf8) stray += IsStrayControl(static_cast<unsigned char>(c)) ? 1 : 0;
  if (stray > 0 && stray * 100 >= decoded.Utf8.size()) {
    throw ImportRefusal(RefusalReason::kNotText, file, "it is not a text file");
  }
  decoded.Encoding = encoding;
  return decoded;
}

}  // namespace versetta
