/*
 * Loads named assets from a folder or a single text, then answers lookups and builds display
 * objects by name. Parsing comes first and resolve() last, since a symbol may refer to one from a
 * file parsed later. Symbol, picture and sound lookups give null for an unknown name, while text()
 * and create() throw AssetError. Classes count as valid targets of a reference, so a class that a
 * placement names must be registered before loading.
 */
#include "platform/Library.h"

#include <algorithm>
#include <filesystem>

#include "platform/AssetParser.h"
#include "platform/FileRead.h"
#include "platform/MovieClip.h"

namespace rt {

namespace fs = std::filesystem;

namespace {
// Turns a failed read into an AssetError naming the path, so loading stops at the first unreadable
// file.
std::string readFile(const fs::path& p) {
    std::string text, err;
    if (!readRegularFile(p.string(), Library::kMaxAssetFile, text, err))
        throw AssetError(p.string() + ": cannot be read: " + err);
    return text;
}

std::vector<fs::path> filesWith(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder gives an empty list, so texts, symbols and sounds are each optional.
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes files load in the same order, and fail
    // at the same first error, on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Editor texts break lines with carriage returns.
std::string toEditorBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\r';
            // CR LF is one break, so its LF is skipped; otherwise the LF would add a second CR on
            // the next round.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (s[i] == '\n') {
            out += '\r';
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

// Index of the key in force at frame f. The last match in list order wins, so this relies on keys
// sorted by start. With starts 1, 5 and 9, frame 7 gives index 1; a frame before the first start,
// or a layer without keys, gives -1.
int Layer::keyAt(int f) const {
    int k = -1;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        if (keys[i].start <= f) k = i;
    return k;
}

void Library::clear() {
    symbols_.clear();
    pictures_.clear();
    texts_.clear();
    sounds_.clear();
    classes_.clear();
    descriptor.clear();
}

void Library::loadDirectory(const std::string& dir) {
    fs::path root(dir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw AssetError(dir + ": the asset folder does not exist");
    fs::path app = root / "app.txt";
    if (fs::exists(app, ec)) AssetParser(*this, app.string()).parseDescriptor(readFile(app));
    for (auto& p : filesWith(root / "texts", ".txt")) {
        std::string name = p.stem().string();
        // The name is the file name without folder or extension, and subfolders are searched too,
        // so a/x.txt and b/x.txt clash.
        if (texts_.count(name)) throw AssetError(p.string() + ": text '" + name + "' twice");
        texts_[name] = toEditorBreaks(readFile(p));
    }
    for (auto& p : filesWith(root / "symbols", ".sym"))
        AssetParser(*this, p.string()).parseSymbols(readFile(p));
    for (auto& p : filesWith(root / "sounds", ".snd"))
        AssetParser(*this, p.string()).parseSounds(readFile(p));
    resolve();
}

// Nothing is cleared first: the symbols join what is already loaded, and references are checked
// again over the whole library.
void Library::loadText(const std::string& text, const std::string& file) {
    AssetParser(*this, file).parseSymbols(text);
    resolve();
}

void Library::resolve() {
    // Every reference must name something that exists, so that a broken asset fails at
    // start-up with its line rather than in the middle of a game.
    for (auto& [name, sym] : symbols_) {
        for (auto& layer : sym->layers)
            for (auto& key : layer.keys)
                for (auto& p : key.items) {
                    auto where = p.file + ":" + std::to_string(p.line) + ": ";
                    // The same three kinds that create() can build, so an instance that passes
                    // here has something to be built from.
                    if (p.kind == Placement::INSTANCE && !symbols_.count(p.ref) &&
                        !pictures_.count(p.ref) && !classes_.count(p.ref))
                        throw AssetError(where + "no symbol named '" + p.ref + "'");
                    if (p.kind == Placement::PICTURE && !pictures_.count(p.ref))
                        throw AssetError(where + "no picture named '" + p.ref + "'");
                    // A placement without a reference keeps the text it has; otherwise the library
                    // text is put in here, so later use needs no lookup.
                    if (p.kind == Placement::TEXT && !p.ref.empty()) {
                        auto it = texts_.find(p.ref);
                        if (it == texts_.end())
                            throw AssetError(where + "no text named '" + p.ref + "'");
                        p.text = it->second;
                    }
                }
    }
}

const Symbol* Library::symbol(const std::string& n) const {
    auto it = symbols_.find(n);
    return it == symbols_.end() ? nullptr : it->second.get();
}

BitmapDataPtr Library::picture(const std::string& n) const {
    auto it = pictures_.find(n);
    return it == pictures_.end() ? nullptr : it->second;
}

const std::string& Library::text(const std::string& n) const {
    auto it = texts_.find(n);
    if (it == texts_.end()) throw AssetError("no text named '" + n + "' in the library");
    return it->second;
}

const SoundDef* Library::sound(const std::string& n) const {
    auto it = sounds_.find(n);
    return it == sounds_.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> v;
    for (auto& [n, s] : symbols_) v.push_back(n);
    return v;
}

std::vector<std::string> Library::pictureNames() const {
    std::vector<std::string> v;
    for (auto& [n, s] : pictures_) v.push_back(n);
    return v;
}

void Library::registerClass(const std::string& name, Factory f) { classes_[name] = std::move(f); }

DisplayObjectPtr Library::create(const std::string& name) const {
    // The order decides when names coincide: a registered class wins over a symbol, and a symbol
    // over a picture.
    auto c = classes_.find(name);
    if (c != classes_.end()) return c->second();
    if (symbols_.count(name)) return std::make_shared<MovieClip>(name);
    if (auto p = picture(name)) return std::make_shared<Bitmap>(p);
    throw AssetError("no symbol, picture or class named '" + name + "' in the library");
}

}  // namespace rt
