#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool readRegularFile(const std::string& path, std::size_t limit, std::string& out,
                     std::string& err) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever. The type
    // is checked on the open file, so it cannot change between the look and the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "it is not a regular file";
        ::close(fd);
        return false;
    }
    const std::string tooLarge = "it is larger than " + sizeText(limit);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
        err = tooLarge;
        ::close(fd);
        return false;
    }
    // The file may grow while it is read: stop one byte past the limit.
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > limit) {
            err = tooLarge;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

}  // namespace rt
