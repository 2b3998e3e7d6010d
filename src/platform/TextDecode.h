#pragma once
// Text in legacy Japanese encodings, as spreadsheets on Windows save it.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

/// Shift_JIS as Windows writes it (code page 932: NEC and IBM extensions included, 0x5C a
/// backslash and 0x7E a tilde) to UTF-8. A byte that starts no character becomes U+FFFD and
/// decoding goes on with the next byte. Throws std::runtime_error when the system has no
/// converter for the code page.
std::string decodeShiftJis(std::string_view bytes);

/// The largest file readShiftJisFile reads: far beyond any stage sheet (a few KiB).
constexpr std::size_t kMaxShiftJisFile = 1024 * 1024;

/// Reads the whole file and decodes it as above. False, with the reason in `err`, when the
/// file cannot be read, is no regular file or is larger than kMaxShiftJisFile (the text is
/// then left as it was).
bool readShiftJisFile(const std::string& path, std::string& text, std::string& err);

}  // namespace rt
