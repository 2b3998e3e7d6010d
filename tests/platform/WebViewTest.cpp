// The web view's reading of a page: its title and its links.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/WebView.h"

TEST(WebViewTest, TitleIsTheFirstTitleElementDecodedAndFolded) {
    struct Case {
        const char* html;
        const char* title;
    };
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
    for (const char* bad : {"", "&xram=5", "file:///etc/passwd", "https://x.example/", "http://"})
        EXPECT_FALSE(view->loadURL(bad)) << bad;
    EXPECT_FALSE(view->loading());
    rt->advanceClock(0);
    rt->runPending();
    EXPECT_EQ(errors, 0) << "a refused call raises no event";
    // A cancelled navigation is not followed.
    view->onLocationChanging = [](rt::LocationChangeEvent& e) { e.preventDefault(); };
    view->followLink("http://adv.example/land");
    EXPECT_FALSE(view->loading());
}
