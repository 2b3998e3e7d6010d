#pragma once
// A laid-out HTML page (no scripts, no remote style sheets or images) drawn with cairo and
// pango. Sizes and click points are in page pixels: pixel (0, 0) is the page's top-left.
#include <functional>
#include <memory>
#include <string>

#include "platform/Rasterizer.h"

namespace rt {

class HtmlView {
  public:
    /// The family used where the page names none.
    static constexpr const char* kDefaultFont = "VL Gothic";

    HtmlView();
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    /// Parses a UTF-8 page, replacing the one shown; broken markup is repaired as browsers
    /// do. Laid out again at the current size.
    void setPage(const std::string& html);
    /// The layout width and the visible height; a size of 0 or less shows nothing.
    void setSize(int width, int height);
    int width() const;
    int height() const;
    /// The height the laid-out page needs (may exceed the visible height).
    int contentHeight() const;

    /// The visible part of the page over a white ground: width() x height() pixels,
    /// premultiplied, each side capped at Rasterizer::kMaxSide. Empty with no size.
    RasterImage draw() const;

    /// A press and release at page pixel (x, y): runs onLink with the href of the link hit,
    /// as written in the page. True when a link was hit.
    bool click(int x, int y);
    std::function<void(const std::string&)> onLink;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
