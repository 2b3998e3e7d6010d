#pragma once
// A laid-out HTML page (no scripts, no remote style sheets) drawn with cairo and pango, with
// the pictures its owner fetches for it (PNG, JPEG, the first frame of a GIF) in img elements
// and CSS backgrounds. Sizes and click points are in pixels of the visible part: pixel (0, 0)
// is the top-left of the page scrolled by scroll().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Rasterizer.h"

namespace rt {

class HtmlView {
  public:
    /// The family used where the page names none.
    static constexpr const char* kDefaultFont = kTextFont;

    HtmlView();
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    /// Parses a UTF-8 page, replacing the one shown; broken markup is repaired as browsers
    /// do. Laid out again at the current size. False when the page builds more than the
    /// limits below allow (boundPage): nothing is then shown.
    bool setPage(const std::string& html);

    // What one page may build. Layout costs grow with these, and faster than linearly with
    // nesting and table size, so a page past any of them is refused whole.
    static constexpr int kMaxTags = 4000;    ///< "<" in the text: an upper bound on tags
    static constexpr int kMaxDepth = 256;    ///< elements nested in one another
    static constexpr int kMaxNodes = 10000;  ///< elements and runs of text (each space is one)
    static constexpr long kMaxTableCells = 50000;  ///< grid cells of all tables, spanned ones too
    static constexpr int kMaxParseErrors = 1000;   ///< markup repaired by the parser
    /// Layout work of the styled page: each element weighs kTableNestingCost to the power of
    /// the table cells it sits in, since a table lays each cell out again to size its columns.
    static constexpr long kMaxLayoutWork = 200000;
    static constexpr long kTableNestingCost = 3;
    // Spans past these are read as these, as browsers read them.
    static constexpr int kMaxColSpan = 1000;
    static constexpr int kMaxRowSpan = 65534;
    /// Rewrites every colspan and rowspan of the page to the number a browser reads from it
    /// (at most kMaxColSpan and kMaxRowSpan); false when the page builds more than the limits
    /// allow. Costs a parse of the page, bounded before the parser starts.
    static bool boundPage(std::string& html);
    /// The layout width and the visible height; a size of 0 or less shows nothing.
    void setSize(int width, int height);
    int width() const;
    int height() const;
    /// The height the laid-out page needs (may exceed the visible height).
    int contentHeight() const;

    /// The visible part of the page over a white ground: width() x height() pixels,
    /// premultiplied, each side capped at Rasterizer::kMaxSide. Empty with no size.
    RasterImage draw() const;

    /// Pictures the page refers to (img sources and CSS background images), as written in
    /// the page, in page order, at most kMaxPictures.
    const std::vector<std::string>& wantedPictures() const;
    /// The fetched bytes of a wanted picture. False when they are not a PNG, JPEG or GIF that
    /// decodes within the size limits; the picture then stays empty. Laid out again on success.
    bool setPicture(const std::string& src, const std::string& bytes);
    /// A wanted picture decoded elsewhere (PictureDecoder): false when it is not wanted (any
    /// more), empty, or past what the page may still show.
    bool setPicture(const std::string& src, const RasterImage& picture);
    /// True while src is wanted and has no picture yet.
    bool wantsPicture(const std::string& src) const;
    /// Pixels the next picture may have: the per-picture limit, or what the page has left.
    long pictureBudget() const;
    static constexpr int kMaxPictures = 32;                        ///< per page
    static constexpr long kMaxPicturePixels = 2048L * 2048L;       ///< per picture
    static constexpr long kMaxPagePixels = 4 * kMaxPicturePixels;  ///< all pictures of a page

    /// Vertical scroll in pixels, kept within 0 .. contentHeight() - height().
    int scroll() const;
    /// True when the scroll changed.
    bool setScroll(int y);

    /// A press and release at pixel (x, y) of the visible part: runs onLink with the href of
    /// the link hit, as written in the page. True when a link was hit.
    bool click(int x, int y);
    std::function<void(const std::string&)> onLink;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
