#include "platform/TextDecode.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/FileRead.h"

namespace rt {

namespace {

/// glibc's name for Windows code page 932 (plain "SHIFT_JIS" would turn 0x5C into a yen
/// sign and reject the extensions).
constexpr const char* kCodePage = "CP932";
constexpr const char* kReplacement = "\xEF\xBF\xBD";  ///< U+FFFD in UTF-8

struct Converter {
    iconv_t cd;
    Converter() : cd(iconv_open("UTF-8", kCodePage)) {
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no ") + kCodePage +
                                     " text converter on this system: " + std::strerror(errno));
    }
    ~Converter() { iconv_close(cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

}  // namespace

std::string decodeShiftJis(std::string_view bytes) {
    Converter conv;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    char buf[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t rc = iconv(conv.cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;  // buffer full: flushed above, go on
        // EILSEQ (a byte that starts no character) or EINVAL (a lead byte cut off by the
        // end): one replacement character for the one byte, then on with the next.
        out += kReplacement;
        ++in;
        --inLeft;
    }
    return out;
}

bool readShiftJisFile(const std::string& path, std::string& text, std::string& err) {
    std::string bytes;
    if (!readRegularFile(path, kMaxShiftJisFile, bytes, err)) return false;
    try {
        text = decodeShiftJis(bytes);
    } catch (const std::runtime_error& e) {
        err = e.what();
        return false;
    }
    return true;
}

}  // namespace rt
