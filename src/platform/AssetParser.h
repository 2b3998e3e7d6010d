#pragma once
// Reads the library's text formats into a Library (see assets/README.md).
#include <string>
#include <vector>

#include "platform/Library.h"

namespace rt {

class AssetParser {
  public:
    /// The largest magnitude a number in an asset file may have; anything larger (or not
    /// finite) is refused with its file and line, so every number fits an int.
    static constexpr double kMaxMagnitude = 1.0e9;

    AssetParser(Library& lib, std::string file) : lib_(lib), file_(std::move(file)) {}
    /// Symbol and picture definitions (.sym) or sound definitions (.snd).
    void parseSymbols(const std::string& text);
    void parseSounds(const std::string& text);
    void parseDescriptor(const std::string& text);

    /// Splits a line into tokens: quoted texts (escapes \n \" \\) count as one token
    /// and are marked by a leading '"'. "# " starts a comment.
    static std::vector<std::string> tokenize(const std::string& line, bool& ok);
    static bool parseColor(const std::string& tok, Rgba& out);

  private:
    Library& lib_;
    std::string file_;
    int line_ = 0;
    [[noreturn]] void fail(const std::string& what) const;
    double num(const std::vector<std::string>& t, size_t i) const;
    double inRange(double d, const std::string& tok) const;
    int integer(const std::vector<std::string>& t, size_t i) const;
    Rgba color(const std::vector<std::string>& t, size_t i) const;
    bool parseShapeItem(const std::vector<std::string>& t, ShapeCmd& out) const;
    Placement parsePlacement(const std::vector<std::string>& t) const;
};

}  // namespace rt
