#include "platform/DesktopNotifier.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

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
    const fs::path path = fs::path(dir) / kTokenFile;
    {
        std::ifstream in(path);
        std::string t;
        if (in && std::getline(in, t) && validToken(t)) return t;
    }
    // A missing or unreadable token file: a new installation token, written atomically.
    const std::string token = makeToken();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << token << "\n";
        if (!out.flush()) {
            err = "cannot write " + tmp.string();
            return "";
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        err = "cannot write " + path.string() + ": " + ec.message();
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
