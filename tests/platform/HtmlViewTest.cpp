// Pages laid out and drawn: colours and text land where the layout puts them, links follow
// through the web view's location-changing event, broken pages still draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostileInput.h"
#include "TestRuntime.h"
#include "platform/Bitmap.h"
#include "platform/HtmlView.h"
#include "platform/OffscreenView.h"
#include "platform/WebView.h"

namespace {

// Rows 0-49: the red box; rows 50-79: the paragraph; rows 80-119: the link; below: nothing.
const char* const kPage =
    "<html><head><title>Ad</title></head><body style=\"margin:0\">"
    "<div style=\"background-color:#ff0000;width:100px;height:50px\"></div>"
    "<p style=\"margin:0;height:30px;line-height:30px;font-size:20px;color:#000000\">"
    "Hello paragraph</p>"
    "<a href=\"land?from=ad\" style=\"display:block;height:40px;line-height:40px;"
    "font-size:20px\">Go there now</a>"
    "</body></html>";

// Pixels are stored row by row from the top, one 0xAARRGGBB word each. There is no range check, so
// callers keep x and y inside the image.
uint32_t at(const rt::RasterImage& img, int x, int y) {
    return img.pixels[static_cast<size_t>(y) * img.width + x];
}

/// Pixels in rows [y0, y1) whose red is under half: ink on the white ground.
int darkPixels(const rt::RasterImage& img, int y0, int y1) {
    // Shifting by 16 picks out the red channel. Pure red counts as light here, so the red box
    // would not be taken for ink; black text does count.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) n += ((at(img, x, y) >> 16) & 0xff) < 128;
    return n;
}

}  // namespace

TEST(HtmlViewTest, PageIsDrawnWhereItIsLaidOut) {
    rt::HtmlView view;
    view.setSize(300, 250);
    view.setPage(kPage);
    rt::RasterImage img = view.draw();
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 250);
    ASSERT_EQ(img.pixels.size(), 300u * 250u);
    EXPECT_EQ(at(img, 50, 25), 0xffff0000u) << "inside the red box";
    EXPECT_EQ(at(img, 99, 49), 0xffff0000u) << "the box's last pixel";
    // The box covers columns 0 to 99, which makes 100 the first column outside it.
    EXPECT_EQ(at(img, 100, 25), 0xffffffffu) << "right of the box: the white ground";
    EXPECT_GT(darkPixels(img, 50, 80), 50) << "the paragraph's text";
    // The link ends at row 119, and the check starts a few rows lower.
    EXPECT_EQ(darkPixels(img, 125, 250), 0) << "nothing under the link";
    // The content height is the sum of the blocks, 50 + 30 + 40 = 120, and does not depend on the
    // view's height of 250.
    EXPECT_EQ(view.contentHeight(), 120);

    // A narrower view lays the page out again; no size draws nothing.
    view.setSize(60, 40);
    img = view.draw();
    ASSERT_EQ(img.width, 60);
    EXPECT_EQ(at(img, 59, 39), 0xffff0000u) << "the box is wider than the view";
    view.setSize(0, 250);
    EXPECT_TRUE(view.draw().empty());

    // A new page replaces the old one.
    view.setSize(300, 250);
    view.setPage("<body style=\"margin:0\"><div style=\"background:#0000ff;height:9px\"></div>");
    img = view.draw();
    EXPECT_EQ(at(img, 50, 5), 0xff0000ffu);
    // Row 25 was red in the first page. White here shows that nothing of the old page remains
    // below the new nine-row band.
    EXPECT_EQ(at(img, 50, 25), 0xffffffffu);
}

TEST(HtmlViewTest, DrawnPageIsShownAsAPicture) {
    TestRuntime rt(false);
    std::string err;
    auto screen = rt::OffscreenView::open(640, 960, err);
    // Where no offscreen view can be opened, the test is skipped with the reason that open() gave.
    if (!screen) GTEST_SKIP() << err;
    rt::HtmlView view;
    view.setSize(300, 250);
    view.setPage(kPage);
    rt::RasterImage img = view.draw();
    auto data = std::make_shared<rt::BitmapData>();
    data->name = "page";
    data->width = img.width;
    data->height = img.height;
    // The pixel words are copied without conversion, so the bitmap has to read the same channel
    // order as the page image uses.
    data->pixels = img.pixels;
    auto picture = std::make_shared<rt::Bitmap>(data);
    picture->x = 100;
    picture->y = 200;
    rt->stage().addChild(picture);

    screen->renderer().render(rt->stage());
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(screen->renderer().readPixels(px, w, h, err)) << err;
    // The index below relies on w: page pixel (x, y) sits at column x + 100 and row y + 200 of the
    // stage. Steps of 7 sample 36 rows by 43 columns, and the mask drops alpha from the
    // comparison.
    ASSERT_EQ(w, 640);
    // Every pixel of the page lands 1:1 at the picture's place on the stage.
    for (int y = 0; y < 250; y += 7)
        for (int x = 0; x < 300; x += 7)
            ASSERT_EQ(px[static_cast<size_t>(y + 200) * w + x + 100] & 0xffffff,
                      at(img, x, y) & 0xffffff)
                << x << "," << y;
}

TEST(HtmlViewTest, ClickOnALinkRaisesTheLocationChangingEvent) {
    TestRuntime rt(false);
    auto web = rt::WebView::create();
    std::vector<std::string> asked;
    web->onLocationChanging = [&](rt::LocationChangeEvent& e) {
        asked.push_back(e.location);
        // Cancelling in the handler keeps the web view from loading the address, which loading()
        // confirms at the end.
        e.preventDefault();
    };
    rt::HtmlView view;
    view.onLink = [&](const std::string& href) {
        web->followLink(rt::WebView::absoluteUrl(href, "http://ads.example/ad/page.php?id=3"));
    };
    view.setSize(300, 250);
    view.setPage(kPage);

    struct Case {
        int x, y;
        bool link;
    };
    const Case cases[] = {
        {20, 100, true},    // on the link's text
        {50, 25, false},    // the red box
        {20, 65, false},    // the paragraph
        {250, 200, false},  // below everything
    };
    for (const auto& c : cases) {
        // Clearing the list first means that each case sees just the events of its own click.
        asked.clear();
        EXPECT_EQ(view.click(c.x, c.y), c.link) << c.x << "," << c.y;
        EXPECT_EQ(asked, c.link ? std::vector<std::string>{"http://ads.example/ad/land?from=ad"}
                                : std::vector<std::string>{})
            << c.x << "," << c.y;
    }
    EXPECT_FALSE(web->loading()) << "the handler cancelled";
}

// Whatever the markup, a page must leave the view able to draw an image of full size and to take
// clicks.
TEST(HtmlViewTest, BrokenPagesStillDraw) {
    std::string deep;
    // Each level adds one pixel of left padding, 300 in all, which is as much as the view is wide.
    for (int i = 0; i < 300; ++i) deep += "<div style=\"padding-left:1px\">";
    deep += "deep";
    const std::string cases[] = {
        "",
        "<<<>>>&&&;",
        "<div><p><a href=",
        "<a href=\"\">empty</a><a>no href</a>",
        "<table><tr><td>cell<td><table><tr><td>inner",
        "<p style=\"color:;width:-5px;font-size:99999px;background-color:#zz\">x</p>",
        "<style>p{color:red</style><p>unclosed rule",
        "<ul><li>one<li>two</ul><ol><li>a</ol><img src=\"http://x/y.png\" width=20 height=20>",
        "\xff\xfe\x80 bad utf-8 \xc3",
        deep,
    };
    for (const auto& html : cases) {
        rt::HtmlView view;
        view.setSize(300, 250);
        view.setPage(html);
        rt::RasterImage img = view.draw();
        // This holds for the empty string too: a page without content still gives a full image,
        // unlike a view without a size.
        EXPECT_EQ(img.pixels.size(), 300u * 250u) << html;
        view.onLink = [](const std::string&) {};
        // Ten clicks go down the left side, at rows 0 to 225. Their results are not compared,
        // since the point is that hit testing copes with odd trees, such as links with an empty
        // href or none.
        for (int y = 0; y < 250; y += 25) view.click(10, y);
    }
}

#include "TestPictures.h"

namespace {

// A 1 x 1 GIF whose only pixel is pure red.
const std::string kRedGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
    "\x21\xf9\x04\x00\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    "\x3b",
    43);

/// Each channel within tol of the wanted 0xRRGGBB.
bool near(uint32_t px, uint32_t rgb, int tol = 12) {
    // The channels are compared one by one, because JPEG is lossy and the colours may come back
    // slightly off. With the default tolerance, 243 still passes for 255 and 242 does not. Alpha
    // is ignored.
    for (int shift : {16, 8, 0}) {
        const int a = (px >> shift) & 0xff, b = (rgb >> shift) & 0xff;
        if (std::abs(a - b) > tol) return false;
    }
    return true;
}

}  // namespace

// Pictures come from outside the view: setPage() finds the names, wantedPictures() lists them,
// setPicture() supplies the bytes under the same name, and the next draw() shows them.
TEST(HtmlViewTest, PicturesAreDrawnOnceGivenAndOthersRefused) {
    // Three pictures in a row (PNG, JPEG, GIF scaled to 40 x 40), and a striped background
    // of a repeated 10 x 10 picture below them.
    rt::HtmlView view;
    view.setSize(200, 100);
    view.setPage(
        "<body style=\"margin:0\"><div style=\"height:40px\">"
        "<img src=\"a.png\" style=\"float:left\"><img src=\"/p/b.jpg\" style=\"float:left\">"
        "<img src=\"c.gif\" width=\"40\" height=\"40\" style=\"float:left\"></div>"
        "<div style=\"height:40px;background:url(tile.png) repeat\"></div></body>");
    // Names are listed as the page writes them, unresolved and in page order, and a CSS background
    // counts as well as an img tag. The same spelling has to be used for setPicture().
    EXPECT_EQ(view.wantedPictures(),
              (std::vector<std::string>{"a.png", "/p/b.jpg", "c.gif", "tile.png"}));
    rt::RasterImage img = view.draw();
    EXPECT_EQ(at(img, 20, 20), 0xffffffffu) << "no picture before it arrives";

    EXPECT_TRUE(view.setPicture("a.png", solidPicture("png", 40, 40, 0x00ff00)));
    EXPECT_TRUE(view.setPicture("/p/b.jpg", solidPicture("jpeg", 40, 40, 0x0000ff)));
    EXPECT_TRUE(view.setPicture("c.gif", kRedGif));
    EXPECT_TRUE(view.setPicture("tile.png", solidPicture("png", 10, 10, 0xffcc00)));
    img = view.draw();
    // Each float is 40 wide, so the pictures cover columns 0-39, 40-79 and 80-119. The samples at
    // 20, 60 and 100 are their middles, and 140 lies past the last one.
    EXPECT_TRUE(near(at(img, 20, 20), 0x00ff00)) << std::hex << at(img, 20, 20);
    EXPECT_TRUE(near(at(img, 60, 20), 0x0000ff)) << std::hex << at(img, 60, 20);
    EXPECT_TRUE(near(at(img, 100, 20), 0xff0000)) << "the GIF scaled to its stated size";
    EXPECT_EQ(at(img, 140, 20), 0xffffffffu);
    EXPECT_TRUE(near(at(img, 5, 45), 0xffcc00)) << "the background repeats across the box";
    // The striped box covers rows 40 to 79, so this point falls in the last tile of the last row
    // of tiles, columns 190-199 and rows 70-79.
    EXPECT_TRUE(near(at(img, 195, 75), 0xffcc00));
    EXPECT_EQ(at(img, 5, 85), 0xffffffffu) << "and stops at its edge";

    // Refused: a picture the page did not ask for, one given twice, bytes of another kind,
    // and a small file whose header states a picture too large to unpack.
    std::string bomb = solidPicture("png", 1, 1, 0);
    // A PNG header holds the width in bytes 16-19 and the height in bytes 20-23, highest byte
    // first. Setting the top byte of each turns 1 into 0x01000001, which is 16,777,217.
    bomb[16] = bomb[20] = '\x01';  // 16M x 16M pixels
    rt::HtmlView other;
    other.setSize(100, 100);
    other.setPage("<img src=\"x.png\"><img src=\"y.svg\"><img src=\"z.png\">");
    EXPECT_FALSE(other.setPicture("nothere.png", solidPicture("png", 4, 4, 0)));
    EXPECT_FALSE(other.setPicture("y.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    EXPECT_FALSE(other.setPicture("z.png", bomb));
    EXPECT_FALSE(other.setPicture("z.png", "\x89PNG\r\n\x1a\n broken"));
    EXPECT_TRUE(other.setPicture("x.png", solidPicture("png", 4, 4, 0)));
    // The name was accepted one line earlier, so it is no longer waiting for a picture and a
    // second one is turned down.
    EXPECT_FALSE(other.setPicture("x.png", solidPicture("png", 4, 4, 0)));
}

TEST(HtmlViewTest, TallPagesScrollWithinTheirHeight) {
    // Bands of 100 pixels: red, blue, green; the view shows 100 of the 300.
    rt::HtmlView view;
    view.setSize(100, 100);
    view.setPage(
        "<body style=\"margin:0\"><div style=\"height:100px;background:#ff0000\"></div>"
        "<div style=\"height:100px;background:#0000ff\"></div>"
        "<a href=\"low\" style=\"display:block;height:100px;background:#00ff00\">x</a></body>");
    EXPECT_EQ(view.scroll(), 0);
    // The result tells whether the position changed. -5 is clamped to 0, where the view already
    // is, so this is false.
    EXPECT_FALSE(view.setScroll(-5)) << "already at the top";
    EXPECT_TRUE(view.setScroll(150));
    rt::RasterImage img = view.draw();
    EXPECT_EQ(at(img, 50, 10), 0xff0000ffu) << "page row 160";
    EXPECT_EQ(at(img, 50, 60), 0xff00ff00u) << "page row 210";
    // View row 60 plus the scroll of 150 is page row 210, inside the link's band of rows 200 to
    // 299. No onLink is set, and the click still reports that it hit a link.
    EXPECT_TRUE(view.click(50, 60)) << "clicks land on the scrolled page";
    // Clamped to 300 - 100 = 200, this still moves the view on from 150, so it returns true.
    EXPECT_TRUE(view.setScroll(1000));
    EXPECT_EQ(view.scroll(), 200) << "no further than the page's end";
    view.setSize(100, 400);
    // The new size alone pulls the position back, with no call to setScroll(): 300 - 400 is below
    // zero, so 0 is the one position left.
    EXPECT_EQ(view.scroll(), 0) << "a view taller than the page does not scroll";
}

TEST(HtmlViewTest, SpansAreReadAsBrowsersReadThem) {
    struct Case {
        const char* page;
        const char* bounded;
    };
    // A colspan is brought into 1 to 1000 and a rowspan capped at 65534, with a missing or
    // negative number becoming 1. Reading skips leading space and a plus sign and stops at the
    // first non-digit, so " +7x" gives 7. Plain values already in range keep their own text and
    // quoting, as the last case shows.
    const Case cases[] = {
        {"<td colspan=100000000>", "<td colspan=\"1000\">"},
        {"<td colspan='10000000' rowspan=\"99999999999999999999\">",
         "<td colspan=\"1000\" rowspan=\"65534\">"},
        {"<td colspan=&#49;&#48;&#48;&#48;&#48;>", "<td colspan=\"1000\">"},  // references
        {"<td COLSPAN = \" +7x\">", "<td colspan=\"7\">"},
        {"<td colspan=0 rowspan=0>", "<td colspan=\"1\" rowspan=0>"},  // rowspan 0 stands
        {"<td colspan=-3 rowspan>", "<td colspan=\"1\" rowspan=\"1\">"},
        {"<div colspan=5000>", "<div colspan=\"1000\">"},  // CSS can make any element a cell
        {"<td colspan=2 rowspan=\"3\">", "<td colspan=2 rowspan=\"3\">"},
    };
    for (const auto& c : cases) {
        const std::string page = std::string("<table><tr>") + c.page + "x</table>";
        std::string bounded = page;
        // boundPage() rewrites its argument in place, which is why it gets a copy and page is kept
        // for the messages.
        ASSERT_TRUE(rt::HtmlView::boundPage(bounded)) << page;
        EXPECT_EQ(bounded, std::string("<table><tr>") + c.bounded + "x</table>") << page;
    }
    // Laid out at once: each of these allocated one cell per spanned column.
    for (const char* span : {"100000000", "10000000"}) {
        rt::HtmlView view;
        view.setSize(100, 100);
        // Here setPage() gets the raw page, so it has to apply the bounds itself before layout.
        EXPECT_TRUE(view.setPage(std::string("<table><tr><td colspan=") + span + ">x</table>"));
        EXPECT_GT(view.contentHeight(), 0);
    }
}

TEST(HtmlViewTest, PagesThatBuildTooMuchAreRefused) {
    // With these classes a plain div becomes a table, a row or a cell, so counting table tags
    // alone would miss such grids.
    const std::string cssTable = "<style>.t{display:table}.r{display:table-row}</style>";
    struct Case {
        const char* what;
        std::string page;
    };
    // The first four cases go over one limit each by sheer number; the text case has no tags at
    // all, so text counts too. The others multiply: 51 rows of 1000 columns are 51,000 cells, and
    // a grid is as wide as its widest row, so 1001 rows with one row of 60 cells come to 60,060.
    const Case cases[] = {
        {"nesting", hostile::repeat("<div>", rt::HtmlView::kMaxDepth + 10)},
        {"tags", hostile::repeat("<a>", rt::HtmlView::kMaxTags + 1)},
        {"text", hostile::repeat("a ", rt::HtmlView::kMaxNodes)},
        {"broken markup", hostile::repeat("</x>", rt::HtmlView::kMaxParseErrors)},
        // Grids of 51,000 cells and more, from a few tags each.
        {"wide rows", "<table>" + hostile::repeat("<tr><td colspan=1000>", 51) + "</table>"},
        {"spans down",
         "<table><tr><td rowspan=65534 colspan=1000>" + hostile::repeat("<tr><td>", 50)},
        {"a wide row over many", "<table>" + hostile::repeat("<tr><td>", 1000) + "<tr>" +
                                     hostile::repeat("<td>", 60) + "</table>"},
        {"tables of CSS", cssTable + "<div class=t>" +
                              hostile::repeat("<div class=r><div colspan=1000>x</div></div>", 51)},
    };
    for (const auto& c : cases) {
        std::string page = c.page;
        EXPECT_FALSE(rt::HtmlView::boundPage(page)) << c.what;
        rt::HtmlView view;
        view.setSize(100, 100);
        // A good page goes in first, so the height of 0 below shows that a refusal also takes down
        // the page shown before.
        view.setPage(kPage);
        EXPECT_FALSE(view.setPage(c.page)) << c.what;
        EXPECT_EQ(view.contentHeight(), 0) << c.what << ": nothing is shown";
    }
    // Just within the bounds, each is laid out.
    const std::string within[] = {
        hostile::repeat("<div>", rt::HtmlView::kMaxDepth - 10),
        "<table>" + hostile::repeat("<tr><td colspan=1000>", 49) + "</table>",
        "<table>" + hostile::repeat("<tr>" + hostile::repeat("<td>x", 30), 30) + "</table>",
        cssTable + "<div class=t>" + hostile::repeat("<div class=r><div>x</div></div>", 100),
        kPage,
    };
    for (const auto& page : within) {
        rt::HtmlView view;
        view.setSize(100, 100);
        // The message is cut to 80 characters because some of these pages are very long.
        EXPECT_TRUE(view.setPage(page)) << page.substr(0, 80);
    }
}

// A table lays each cell out several times to size its columns, so work grows by a factor
// with each table nested in a cell: sixteen nested tables took seconds before they were
// refused. What makes a table is known only once the page is styled.
TEST(HtmlViewTest, PagesOfDeeplyNestedTablesAreRefused) {
    // Puts n opening pieces before the inside and n closing ones after it, so n = 2 gives open
    // open inside close close.
    auto nested = [](const std::string& open, const std::string& close, int n,
                     const std::string& inside) {
        return hostile::repeat(open, n) + inside + hostile::repeat(close, n);
    };
    // Many floats make the innermost cell costly to lay out. The same content is refused in four
    // tables and shown in two, so the limit depends on both content and depth.
    const std::string floats = hostile::repeat("<div style=float:left>a</div>", 1800);
    struct Case {
        const char* what;
        std::string page;
        bool shown;
    };
    // Cells made by CSS and captions count towards nesting just as td cells do. The ad's layout is
    // four tables deep, three around an inner one, yet it passes because it holds little: a
    // picture and 40 words.
    const Case cases[] = {
        {"16 tables", nested("<table><tr><td>", "</td></tr></table>", 16, "x"), false},
        {"16 cells of CSS", nested("<div style=display:table-cell>", "</div>", 16, "x"), false},
        {"16 captions", nested("<table><caption>", "</caption></table>", 16, "x"), false},
        {"floats in 4 tables", nested("<table><tr><td>", "</td></tr></table>", 4, floats), false},
        {"8 tables", nested("<table><tr><td>", "</td></tr></table>", 8, "x"), true},
        {"floats in 2 tables", nested("<table><tr><td>", "</td></tr></table>", 2, floats), true},
        {"an ad's layout",
         nested("<table width=100%><tr><td>", "</td></tr></table>", 3,
                "<table><tr><td><img src=a><td>" + hostile::repeat("word ", 40) + "</table>"),
         true},
    };
    for (const auto& c : cases) {
        rt::HtmlView view;
        view.setSize(100, 100);
        // One flag settles two checks: setPage() returns whether the page was taken, and a refused
        // page leaves a content height of 0.
        EXPECT_EQ(view.setPage(c.page), c.shown) << c.what;
        EXPECT_EQ(view.contentHeight() > 0, c.shown) << c.what;
    }
}
