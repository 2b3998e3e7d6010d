// The web view's reading of a page: its title and its links.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/WebView.h"

TEST(WebViewTest, TitleIsTheFirstTitleElementDecodedAndFolded) {
    struct Case {
        const char* html;
        const char* title;
    };
    // Covers tag names in either case, attributes on the tag, and white space: a run of it, line
    // breaks included, folds to one space and the ends are trimmed. An unknown entity stays as
    // written, a tag that merely begins with "title" is passed over, and an unclosed title runs to
    // the end of the text.
    const Case cases[] = {
        {"<html><head><title>Top</title></head></html>", "Top"},
        {"<TITLE lang=\"ja\">\n  ページが\r\n見つかりません </TITLE>", "ページが 見つかりません"},
        {"<title>A &amp; B &lt;3&gt; &#x30A2;&#12452; &bogus;</title>", "A & B <3> アイ &bogus;"},
        {"<title></title>", ""},
        {"<html><body>no title</body></html>", ""},
        {"<titles>x</titles><title>y</title>", "y"},
        {"<title>unclosed", "unclosed"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::WebView::parseTitle(c.html), c.title) << c.html;
}

TEST(WebViewTest, LinksAreMadeAbsoluteAgainstThePage) {
    // The port, directory, file name and query each matter to some case: "/top" keeps the host and
    // port, "next.php" replaces the file name, "//cdn" keeps just the scheme, and "?p=2" replaces
    // the query.
    const std::string base = "http://ads.example:8080/ad/kel/page.php?app_id=1&xram=5";
    const std::string html =
        "<a href=\"http://adv.example/land\">1</a>"
        "<A class=x HREF='/top?a=1&amp;b=2'>2</A>"
        "<a href=next.php>3</a>"
        "<a href=\"//cdn.example/x\">4</a>"
        "<a href=\"?p=2\">5</a>"
        "<a name=\"anchor\">no href</a>"
        "<abbr href=\"http://not.a.link/\">abbr</abbr>"
        "<a data-href=\"http://nope/\" href=\"https://secure.example/\">6</a>";
    // In page order. The anchor without an href, the abbr and the data-href add nothing, and &amp;
    // in an address is decoded to a plain ampersand.
    const std::vector<std::string> want = {
        "http://adv.example/land",
        "http://ads.example:8080/top?a=1&b=2",
        "http://ads.example:8080/ad/kel/next.php",
        "http://cdn.example/x",
        "http://ads.example:8080/ad/kel/page.php?p=2",
        "https://secure.example/",
    };
    EXPECT_EQ(rt::WebView::parseLinks(html, base), want);
}

TEST(WebViewTest, OnlyPlainHttpAddressesAreLoaded) {
    TestRuntime rt(false);
    auto view = rt::WebView::create();
    int errors = 0;
    view->onError = [&](const std::string&) { ++errors; };
    // In turn: empty, no scheme, a file address, https, and http without a host.
    for (const char* bad : {"", "&xram=5", "file:///etc/passwd", "https://x.example/", "http://"})
        EXPECT_FALSE(view->loadURL(bad)) << bad;
    EXPECT_FALSE(view->loading());
    // Gives an error event that was queued rather than raised at once the chance to arrive before
    // the count is checked.
    rt->advanceClock(0);
    rt->runPending();
    EXPECT_EQ(errors, 0) << "a refused call raises no event";
    // A cancelled navigation is not followed.
    view->onLocationChanging = [](rt::LocationChangeEvent& e) { e.preventDefault(); };
    view->followLink("http://adv.example/land");
    EXPECT_FALSE(view->loading());
}

#include "HostileInput.h"
#include "TestPictures.h"
#include "game/AdServer.h"
#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Http.h"

namespace {

/// The pixel at (x, y) of the drawn page on the stage.
uint32_t shown(rt::Runtime& r, int x, int y) {
    // Finds the panel by its name and reads the bitmap that must be its first child. Pixels lie
    // row by row, so the index is y * width + x; x and y must be inside the bitmap. The mask drops
    // the top byte, leaving the colour as 0xRRGGBB.
    for (auto& child : r.stage().children()) {
        if (child->name != "webView") continue;
        auto* panel = static_cast<rt::DisplayObjectContainer*>(child.get());
        auto* pic = dynamic_cast<rt::Bitmap*>(panel->children().at(0).get());
        if (!pic || !pic->bitmapData) break;
        return pic->bitmapData->pixels[static_cast<size_t>(y) * pic->bitmapData->width + x] &
               0xffffff;
    }
    // Has bits above the low 24, so it can equal no masked pixel and a missing page fails the
    // comparison.
    return 0xdeadbeef;
}

}  // namespace

TEST(WebViewTest, PicturesComeFromThePageAddressAndTallPagesScroll) {
    // Declared before the runtime and the view, so it is destroyed after them and outlives their
    // requests.
    AdServer server;
    // Bands of 100 pixels: red, a picture beside the page, a picture over the cap, a link.
    server.setBody("/ad/p/page.php",
                   "<html><head><title>T</title></head><body style=\"margin:0\">"
                   "<div style=\"height:100px;background:#ff0000\"></div>"
                   "<img src=\"pic/blue.png\" style=\"display:block\">"
                   "<img src=\"/big.png\" width=\"100\" height=\"100\" style=\"display:block\">"
                   "<a href=\"http://adv.example/x\" style=\"display:block;height:100px;"
                   "background:#00ff00\">x</a></body></html>");
    server.setBody("/ad/p/pic/blue.png", solidPicture("png", 100, 100, 0x0000ff));
    // The eight signature bytes come on top of PICTURE_CAP filler bytes, which puts the body eight
    // bytes over the cap.
    server.setBody("/big.png",
                   "\x89PNG\r\n\x1a\n" + std::string(rt::HttpRequest::PICTURE_CAP, 'x'));
    TestRuntime rt(false);
    auto view = rt::WebView::create();
    std::vector<std::string> asked;
    // Records where a tap would lead and cancels it, so the page stays for the later checks. The
    // loadURL call below does not pass through here, as the list is still empty after it.
    view->onLocationChanging = [&](rt::LocationChangeEvent& e) {
        asked.push_back(e.location);
        e.preventDefault();
    };
    // The page is four bands of 100, so a view 100 high can scroll down by 300 at most.
    view->setViewport({0, 0, 100, 100});
    view->attach();
    ASSERT_TRUE(view->loadURL(server.url("/ad/p/page.php")));
    // The page can finish loading before its pictures are asked for, so the wait also counts the
    // request for each picture.
    ASSERT_TRUE(pumpUntil(rt, [&] {
        return !view->loading() && server.hitsOf("/ad/p/pic/blue.png") == 1 &&
               server.hitsOf("/big.png") == 1;
    }));
    settle(rt);
    rt.run();  // pictures are decoded apart and laid in at a tick
    EXPECT_EQ(shown(*rt, 50, 50), 0xff0000u);

    // Screen row 70 plus the scroll of 40 is page row 110, inside the blue band from 100 to 199.
    rt->pointerWheel(50, 50, -1);  // one notch toward the user: 40 down
    EXPECT_EQ(shown(*rt, 50, 70), 0x0000ffu) << "page row 110: the fetched picture";
    rt->pointerDown(50, 90);
    // The scroll goes from 40 to 120, so screen row 10 shows page row 130 and row 85 shows 205.
    rt->pointerMove(50, 10);  // dragged 80 up
    rt->pointerUp(50, 10);
    EXPECT_EQ(shown(*rt, 50, 10), 0x0000ffu) << "page row 130";
    EXPECT_EQ(shown(*rt, 50, 85), 0xffffffu)
        << "page row 205: the picture over the cap stays empty";
    EXPECT_TRUE(asked.empty()) << "a drag is not a tap";

    // Five notches of 40 would take the scroll from 120 to 320; it stops at 300, and screen row 50
    // shows page row 350 in the link's band.
    rt->pointerWheel(50, 50, -5);  // as far as the page's end
    EXPECT_EQ(shown(*rt, 50, 50), 0x00ff00u) << "page row 350";
    rt->pointerDown(50, 50);
    rt->pointerUp(50, 50);
    EXPECT_EQ(asked, std::vector<std::string>{"http://adv.example/x"})
        << "taps hit the scrolled page";

    // A page over its cap is no page: an error, and the page on show stays.
    server.setBody("/huge.php", "<html>" + std::string(rt::HttpRequest::PAGE_CAP, ' ') + "</html>");
    std::string why;
    view->onError = [&](const std::string& w) { why = w; };
    // The address itself is acceptable, so the call returns true; the size failure comes later
    // through onError.
    ASSERT_TRUE(view->loadURL(server.url("/huge.php")));
    ASSERT_TRUE(pumpUntil(rt, [&] { return !view->loading(); }));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
    // The title still belongs to the first page, which shows that the failed load did not replace
    // it.
    EXPECT_EQ(view->title(), "T");
}

TEST(WebViewTest, AHostilePictureNeverHoldsTheFrameLoop) {
    AdServer server;
    // A JPEG that takes a tenth of a second and more to refuse, above a picture that
    // decodes at once.
    server.setBody("/p.php",
                   "<html><head><title>T</title></head><body style=\"margin:0\">"
                   "<img src=\"slow.jpg\" width=\"10\" height=\"10\" style=\"display:block\">"
                   "<img src=\"blue.png\" style=\"display:block\"></body></html>");
    server.setBody("/slow.jpg", hostile::progressiveJpeg(2048, 2048, 20000));
    server.setBody("/blue.png", solidPicture("png", 100, 100, 0x0000ff));
    // Each pass builds its own runtime and view, so no decoded picture is carried over from the
    // other mode.
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        TestRuntime rt(false, 640, 960, headless);
        auto view = rt::WebView::create();
        view->setViewport({0, 0, 100, 100});
        view->attach();
        ASSERT_TRUE(view->loadURL(server.url("/p.php")));
        // Both pictures must have arrived and be decoding before ticks are counted; otherwise the
        // checks below could pass while one is still being fetched.
        ASSERT_TRUE(pumpUntil(rt, [&] { return view->decodingPictures() == 2; }));
        const int64_t ticks = rt->ticks();
        if (headless) {
            // Waited for at the next tick, so the frame each picture lands at is fixed.
            rt.run();
            EXPECT_EQ(view->decodingPictures(), 0);
        } else {
            rt.run(3);
            EXPECT_EQ(rt->ticks(), ticks + 3);
            EXPECT_GE(view->decodingPictures(), 1) << "frames go on while the JPEG is read";
            // Frames must keep running here, because a decoded picture is laid in at a tick.
            ASSERT_TRUE(pumpUntil(rt, [&] {
                rt.run();
                return view->decodingPictures() == 0;
            }));
        }
        // The refused picture keeps its 10 by 10 box, so the blue one starts at row 10 and covers
        // row 50, while the point (5, 5) lies in the empty box.
        EXPECT_EQ(shown(*rt, 50, 50), 0x0000ffu) << "the picture that decodes is laid in";
        EXPECT_EQ(shown(*rt, 5, 5), 0xffffffu) << "the refused one stays empty";
    }
}
