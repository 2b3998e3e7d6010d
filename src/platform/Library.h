#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DisplayObject.h"
#include "platform/Symbol.h"

namespace rt {

/// The asset library: everything under assets/ (see assets/README.md), plus the game
/// classes bound to symbol names.
class Library {
  public:
    /// The largest asset file read: the largest of ours is under 100 KiB.
    static constexpr std::size_t kMaxAssetFile = 4 * 1024 * 1024;

    /// Reads every asset file under dir. Throws AssetError naming file and line.
    void loadDirectory(const std::string& dir);
    /// Reads one asset text (for tests and tools); `file` names it in errors.
    void loadText(const std::string& text, const std::string& file);

    bool hasSymbol(const std::string& n) const { return symbols_.count(n) > 0; }
    bool hasPicture(const std::string& n) const { return pictures_.count(n) > 0; }
    bool hasText(const std::string& n) const { return texts_.count(n) > 0; }
    bool hasSound(const std::string& n) const { return sounds_.count(n) > 0; }
    const Symbol* symbol(const std::string& n) const;  ///< nullptr if absent
    /// The picture of this name (the same shared object on every call); nullptr if absent.
    BitmapDataPtr picture(const std::string& n) const;
    /// An editor text, with its line breaks as "\r". Throws AssetError if absent.
    const std::string& text(const std::string& n) const;
    const SoundDef* sound(const std::string& n) const;
    std::vector<std::string> symbolNames() const;
    std::vector<std::string> pictureNames() const;

    using Factory = std::function<DisplayObjectPtr()>;
    /// Binds a game class to a name: create(name) and timeline instances of that
    /// symbol make the class.
    void registerClass(const std::string& name, Factory f);
    bool hasClass(const std::string& n) const { return classes_.count(n) > 0; }
    /// Makes an object by name: a registered class, else a clip of the symbol, else a
    /// Bitmap of the picture. Throws AssetError if the name is unknown.
    DisplayObjectPtr create(const std::string& name) const;

    /// Runtime settings of assets/app.txt (frame rate, ...)
    double frameRate = 24;
    std::map<std::string, std::string> descriptor;

    void clear();

  private:
    void resolve();
    std::map<std::string, std::unique_ptr<Symbol>> symbols_;
    std::map<std::string, BitmapDataPtr> pictures_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, SoundDef> sounds_;
    std::map<std::string, Factory> classes_;
    friend class AssetParser;
};

}  // namespace rt
