#include "platform/Services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <thread>

extern char** environ;

namespace rt {

namespace {

/// Only web addresses go to the system's opener: it would also run files and programs.
bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;  // control characters
    return true;
}

class DesktopBrowser : public Browser {
  public:
    void open(const std::string& url) override {
        opened.push_back(url);
        if (!isWebAddress(url)) {
            std::cerr << "kelvara: not opening '" << url << "': not an http or https address\n";
            return;
        }
        // The address is one argument of xdg-open: no shell ever sees it.
        std::string prog = "xdg-open";
        char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
        if (rc != 0) {
            std::cerr << "kelvara: cannot open '" << url << "': " << std::strerror(rc) << "\n";
            return;
        }
        // Reap the opener when it ends so no zombie is left behind.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
};

class HeadlessBrowser : public Browser {
  public:
    void open(const std::string& url) override { opened.push_back(url); }
};

}  // namespace

std::unique_ptr<Browser> Browser::create(bool headless) {
    if (headless) return std::make_unique<HeadlessBrowser>();
    return std::make_unique<DesktopBrowser>();
}

}  // namespace rt
