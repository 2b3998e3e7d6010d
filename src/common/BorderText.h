#pragma once
// A text clip drawn with an outline: eight copies of its text field, offset around it in
// the border colour, under the field itself.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/MovieClip.h"
#include "platform/TextField.h"

/// A BorderText placed without a text field.
class BorderTextError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class BorderText : public rt::MovieClip {
  public:
    /// Built from the library symbol of this name (default "BorderText"); throws
    /// BorderTextError when it holds no text field.
    explicit BorderText(const std::string& symbolName = "BorderText");

    std::shared_ptr<rt::TextField> txt;
    /// The last text written; starts as a value no caller writes so the first write shows.
    std::string value = "--9991646444";
    std::vector<std::shared_ptr<rt::TextField>> textArr;  ///< 0 the field, 1..8 its copies

    /// Outline of w pixels in colour (0xRRGGBB) around the field.
    void _set(int w = 3, unsigned color = 0x000000);
    void _wirte(const std::string& v);
    void _wirte(int v) { _wirte(std::to_string(v)); }

  private:
    void build();
};
