#include "platform/DesktopNotifier.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <random>

#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/Runtime.h"

namespace rt {

namespace fs = std::filesystem;

std::vector<std::string> DesktopNotifier::supportedStyles() const {
    // The desktop shows alerts and plays sounds; it has no icon badges.
    return {"alert", "sound"};
}

namespace {

bool validToken(const std::string& t) {
    if (t.size() != 2 * DesktopNotifier::kTokenBytes) return false;
    for (unsigned char c : t)
        if (!std::isxdigit(c) || std::isupper(c)) return false;
    return true;
}

std::string makeToken() {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    auto fill = [&](auto& gen) {
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < DesktopNotifier::kTokenBytes; ++i) {
            const int b = byte(gen);
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    };
    if (Runtime::exists() && Runtime::get().config().headless) {
        // Apart from the game's generator, so the game's random sequence is untouched.
        std::mt19937_64 gen(Runtime::get().config().seed ^ 0x9e3779b97f4a7c15ULL);
        fill(gen);
    } else {
        std::random_device dev;
        fill(dev);
    }
    return out;
}

}  // namespace

std::string DesktopNotifier::installationToken(std::string& err) {
    const std::string dir = Runtime::exists() ? Runtime::get().config().saveDir : "";
    if (dir.empty()) {
        err = "no save folder to keep the device token in";
        return "";
    }
    const std::string path = (fs::path(dir) / kTokenFile).string();
    // Read as the save is: a regular file of a bounded size only, so that a FIFO or a link
    // to a device there neither blocks the start nor reads without end.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        std::string text, why;
        if (readRegularFile(path, kMaxTokenFile, text, why)) {
            const std::string t = text.substr(0, text.find('\n'));
            if (validToken(t)) return t;
        } else {
            std::cerr << "kelvara: " << path << " is unreadable (" << why
                      << "); a new device token replaces it\n";
        }
    }
    // A missing or unreadable token file: a new installation token, written atomically.
    const std::string token = makeToken();
    fs::create_directories(dir, ec);
    std::string why;
    if (!replaceFile(path, path + ".tmp", token + "\n", why)) {
        err = "cannot write " + path + ": " + why;
        return "";
    }
    return token;
}

void DesktopNotifier::subscribe(const std::vector<std::string>& styles) {
    std::string err;
    std::string token;
    bool supported = false;
    for (const auto& s : styles)
        for (const auto& have : supportedStyles()) supported = supported || s == have;
    if (!supported)
        err = "none of the asked notification styles is supported";
    else
        token = installationToken(err);
    // Events come between ticks, never inside the call.
    std::weak_ptr<int> alive = alive_;
    Runtime::get().post([this, alive, token, err] {
        if (alive.expired()) return;  // the notifier went first
        if (token.empty()) {
            if (onStatus) onStatus("failed", err);
            return;
        }
        if (onStatus) onStatus("subscribed", "desktop");
        if (onToken) onToken(token);
    });
}

}  // namespace rt
