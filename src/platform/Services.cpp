#include "platform/Services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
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

/// The opener's words for an address: $BROWSER's first entry split at spaces, or xdg-open
/// (only outside headless runs); empty when nothing should be started.
std::vector<std::string> openerFor(const std::string& url, bool headless) {
    const char* env = std::getenv("BROWSER");
    std::string cmd = env ? env : "";
    cmd = cmd.substr(0, cmd.find(':'));
    std::vector<std::string> words;
    std::istringstream in(cmd);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) {
        if (headless) return {};
        return {"xdg-open", url};
    }
    bool placed = false;
    for (auto& w : words) {
        const auto at = w.find("%s");
        if (at == std::string::npos) continue;
        w.replace(at, 2, url);
        placed = true;
    }
    if (!placed) words.push_back(url);
    return words;
}

class SystemBrowser : public Browser {
  public:
    explicit SystemBrowser(bool headless) : headless_(headless) {}

    bool open(const std::string& url) override {
        opened.push_back(url);
        if (!isWebAddress(url)) {
            std::cerr << "kelvara: not opening '" << url << "': not an http or https address\n";
            return false;
        }
        std::vector<std::string> words = openerFor(url, headless_);
        if (words.empty()) return false;
        // Each word is one argument: no shell ever sees the address.
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            std::cerr << "kelvara: cannot open '" << url << "' with " << words[0] << ": "
                      << std::strerror(rc) << "\n";
            return false;
        }
        // Reap the opener when it ends so no zombie is left behind.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }

  private:
    bool headless_;
};

}  // namespace

std::unique_ptr<Browser> Browser::create(bool headless) {
    return std::make_unique<SystemBrowser>(headless);
}

}  // namespace rt
