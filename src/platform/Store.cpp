#include "platform/Store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/Runtime.h"

namespace rt {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// Open stores by file path: one instance per name and save directory.
std::map<std::string, std::shared_ptr<Store>>& openStores() {
    static std::map<std::string, std::shared_ptr<Store>> stores;
    return stores;
}

json toJson(const Value& v) {
    if (v.isNumber()) {
        double d = v.toNumber();
        // Whole numbers are written as integers so the file reads as it was meant.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return json(static_cast<long long>(d));
        return json(d);  // NaN and infinities come out as null
    }
    if (v.isString()) return json(v.toString());
    if (auto l = v.asList()) {
        json a = json::array();
        for (const auto& e : *l) a.push_back(toJson(e));
        return a;
    }
    if (auto r = v.asRecord()) {
        json o = json::object();
        for (const auto& [k, e] : *r) o[k] = toJson(e);
        return o;
    }
    return json();
}

Value fromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::boolean:
            return Value(j.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return Value(j.get<double>());
        case json::value_t::string:
            return Value(j.get<std::string>());
        case json::value_t::array: {
            Value::List l;
            l.reserve(j.size());
            for (const auto& e : j) l.push_back(fromJson(e));
            return Value(std::move(l));
        }
        case json::value_t::object: {
            Value::Record r;
            for (const auto& [k, e] : j.items()) r.emplace(k, fromJson(e));
            return Value(std::move(r));
        }
        default:
            return Value();
    }
}

/// The n-th name a copy of the store file is kept under.
std::string asidePath(const std::string& path, int n) {
    return path + ".corrupt-" + std::to_string(n);
}
/// Copies kept beside one store file at most.
constexpr int kMaxAsideCopies = 9999;

/// Whether something (a file, a link, a FIFO) has this name.
bool taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

/// The temporary file of this process beside the store file.
std::string temporaryPath(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

/// Moves an unreadable store file out of the way as <path>.corrupt-<n> (first free n); a
/// name taken meanwhile is never replaced.
void setAside(const std::string& path, const std::string& why) {
    const std::string start = "kelvara: save file " + path + " is unreadable (" + why + ")";
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::string aside = asidePath(path, n);
        if (taken(aside)) continue;
        std::string err;
        bool exists = false;
        if (renameNoReplace(path, aside, err, exists)) {
            std::cerr << start << "; kept as " << aside << ", starting with empty data\n";
            return;
        }
        if (exists) continue;
        std::cerr << start << " and could not be moved aside (" << err
                  << "); starting with empty data\n";
        return;
    }
    std::cerr << start << "; too many kept copies, starting with empty data\n";
}

/// The deepest nesting of lists and records in a JSON text (brackets inside texts do not
/// count); stops counting once past `limit`. Malformed texts are left to the parser.
int nestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

/// Removes temporary files that flushes of ended processes left behind (killed mid-write);
/// those of a live process are its flush in progress.
void removeStaleTemporaries(const std::string& path) {
    fs::path p(path);
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string pidText = name.substr(prefix.size());
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        long pid = std::strtol(pidText.c_str(), nullptr, 10);
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) {
    data = Value(Value::Record{});
    removeStaleTemporaries(path_);
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        if (ec) std::cerr << "kelvara: cannot look at " << path_ << ": " << ec.message() << "\n";
        return;
    }
    std::string text, why;
    if (!readRegularFile(path_, kMaxFileSize, text, why)) {
        setAside(path_, why);
        return;
    }
    if (nestingDepth(text, kMaxDepth) > kMaxDepth) {
        setAside(path_, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        setAside(path_, e.what());
        return;
    }
    if (!j.is_object()) {
        setAside(path_, "not a record");
        return;
    }
    data = fromJson(j);
}

bool Store::keepCopy(const std::string& why) const {
    const std::string start = "kelvara: save file " + path_ + " " + why;
    // The copy is written whole to a temporary file and only then named, so a copy that
    // exists is the file as it was; an existing copy is never replaced.
    std::string text, err;
    if (!readRegularFile(path_, kMaxFileSize, text, err)) {
        std::cerr << start << "; a copy could not be kept (" << err << ")\n";
        return false;
    }
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::string aside = asidePath(path_, n);
        if (taken(aside)) continue;
        bool exists = false;
        if (createFile(aside, temporaryPath(path_), text, err, exists)) {
            std::cerr << start << "; the file as it was is kept as " << aside << "\n";
            return true;
        }
        if (exists) continue;
        std::cerr << start << "; a copy could not be kept (" << err << ")\n";
        return false;
    }
    std::cerr << start << "; a copy could not be kept (too many kept copies)\n";
    return false;
}

std::shared_ptr<Store> Store::getLocal(const std::string& name) {
    std::string dir = Runtime::get().config().saveDir;
    std::string path = (fs::path(dir.empty() ? "." : dir) / (name + ".json")).string();
    auto& stores = openStores();
    auto it = stores.find(path);
    if (it != stores.end()) return it->second;
    auto s = std::make_shared<Store>(path);
    stores.emplace(path, s);
    return s;
}

void Store::closeAll() { openStores().clear(); }

bool Store::flush() {
    auto fail = [this](const std::string& why) {
        std::cerr << "kelvara: cannot save " << path_ << ": " << why << "\n";
        return false;
    };
    // Anything but a record would replace the saved keys with nothing.
    if (!data.isRecord()) return fail("the data is not a record");
    std::string text;
    try {
        json j = toJson(data);
        // Replace keeps a text with broken UTF-8 from throwing; it is saved with U+FFFD.
        text = j.dump(1, '\t', false, json::error_handler_t::replace);
        text += '\n';
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    fs::path target(path_);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());

    // The new content goes to a temporary file beside the old one, reaches the disk, and
    // only then replaces the old file by rename: a crash leaves one or the other whole.
    std::string why;
    if (!replaceFile(path_, temporaryPath(path_), text, why)) return fail(why);
    return true;
}

}  // namespace rt
