#include "platform/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rt {

namespace {

std::string errnoText(int e) { return std::strerror(e); }

/// Writes all of text to fd; false with errno set on failure.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

/// Opens `tmp` as a new, empty file. Whatever has that name already (a planted link, a file
/// a killed write left) is unlinked first, which for a link removes the link and never its
/// target; O_EXCL then refuses anything put there in between instead of following it.
int createTemporary(const std::string& tmp, std::string& err) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
        fd = ::open(tmp.c_str(), kFlags, 0644);
    if (fd < 0) err = "cannot create " + tmp + ": " + errnoText(errno);
    return fd;
}

/// The text in a new temporary file that has reached the disk; false (and no file left) on
/// failure.
bool writeTemporary(const std::string& tmp, const std::string& text, std::string& err) {
    const int fd = createTemporary(tmp, err);
    if (fd < 0) return false;
    const char* failed = !writeAll(fd, text) ? "write" : ::fsync(fd) != 0 ? "sync" : nullptr;
    int e = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "close";
        e = errno;
    }
    if (!failed) return true;
    ::unlink(tmp.c_str());
    err = std::string("cannot ") + failed + " " + tmp + ": " + errnoText(e);
    return false;
}

/// The rename of an entry of this folder reaches the disk with the folder.
void syncFolderOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& tmp, const std::string& text,
                 std::string& err) {
    if (!writeTemporary(tmp, text, err)) return false;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        err = "cannot replace the file: " + errnoText(e);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool renameNoReplace(const std::string& from, const std::string& to, std::string& err,
                     bool& taken) {
    taken = false;
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a second link is refused where the name exists too.
        rc = ::link(from.c_str(), to.c_str());
        if (rc == 0) ::unlink(from.c_str());
    }
    if (rc == 0) {
        syncFolderOf(to);
        return true;
    }
    taken = errno == EEXIST;
    err = errnoText(errno);
    return false;
}

bool createFile(const std::string& path, const std::string& tmp, const std::string& text,
                std::string& err, bool& taken) {
    taken = false;
    if (!writeTemporary(tmp, text, err)) return false;
    std::string why;
    if (renameNoReplace(tmp, path, why, taken)) return true;
    ::unlink(tmp.c_str());
    if (!taken) err = "cannot name " + path + ": " + why;
    return false;
}

}  // namespace rt
