// Sharing by the platform rule: the native share extension (the compose page in the browser)
// on Linux, the app server's share page on iOS or Windows; the message percent-escaped in UTF-8.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestRuntime.h"
#include "common/MyTweet.h"
#include "platform/NativeExtension.h"
#include "tweet/TweetANE.h"

namespace {

/// Undoes percent escaping; fails the test on anything that is not escaped.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        if (c == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
        EXPECT_TRUE(plain) << "raw character " << int(c) << " in " << s;
        out += static_cast<char>(c);
    }
    return out;
}

const std::string kText = "STAGE12を01：05でクリア \nRANK：すごい";
const std::string kMovie = "http://v.example/m?id=1&x=2";
const std::string kMessage =
    "Kelvara\n" + kText + "\nアプリ→http://share.example:8080/ls-kel\n\n" + kMovie;

TEST(MyTweetTest, ThePlatformRuleChoosesTheExtensionOrTheWebPage) {
    struct Case {
        const char* name;
        std::string manufacturer, os, host;
        std::string prefix;  ///< of the address opened; "" : nothing opens
    };
    const std::string web = "http://share.example:8080/api_v1/tw_common.php?in_msg=";
    const Case cases[] = {
        {"Linux: the extension's compose page", "Kelvara Desktop", "Linux", "share.example:8080",
         rt::NativeExtension::kComposePage},
        {"Linux without a host: the extension still", "Kelvara Desktop", "Linux", "",
         rt::NativeExtension::kComposePage},
        {"Windows: the app server's page", "Kelvara Desktop", "Windows 11", "share.example:8080",
         web},
        {"iOS: the app server's page", "iOS Devices", "iPhone OS", "share.example:8080", web},
        {"Windows without a host: nothing", "Kelvara Desktop", "Windows 11", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime rt(false);
        rt->device().manufacturer = c.manufacturer;
        rt->device().os = c.os;
        MyTweet tw(c.host, "Kelvara", "kel");
        tw._send_for_movie(kText, kMovie);
        const auto& opened = rt->browser().opened;
        if (c.prefix.empty()) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        ASSERT_EQ(opened[0].rfind(c.prefix, 0), 0u) << opened[0];
        const std::string escaped = opened[0].substr(c.prefix.size());
        std::string msg = kMessage;
        if (c.host.empty()) {
            const std::string withHost = "http://share.example:8080/";
            msg.replace(msg.find(withHost), withHost.size(), "http:///");
        }
        EXPECT_EQ(unescape(escaped), msg);
        // を is E3 82 92 and the full-width colon EF BC 9A in UTF-8.
        EXPECT_NE(escaped.find("%E3%82%92"), std::string::npos);
        EXPECT_NE(escaped.find("%EF%BC%9A"), std::string::npos);
    }
}

TEST(MyTweetTest, TheExtensionIsSetUpAtConstructionAndReportsFailures) {
    TestRuntime rt(false);
    TweetANE ane;  // adid_func("adid_init") ran: tweet answers
    ASSERT_TRUE(ane.available);
    const char* old = std::getenv("BROWSER");
    const std::string oldBrowser = old ? old : "";
    unsetenv("BROWSER");
    EXPECT_EQ(ane.tweet_text("hello"), "tweet: no browser could be started")
        << "headless without $BROWSER: recorded, nothing started";
    setenv("BROWSER", "true", 1);  // an opener that accepts anything
    EXPECT_EQ(ane.tweet_text("hello"), "ok");
    if (old)
        setenv("BROWSER", oldBrowser.c_str(), 1);
    else
        unsetenv("BROWSER");
    ASSERT_EQ(rt->browser().opened.size(), 2u);
    EXPECT_EQ(rt->browser().opened[0], std::string(rt::NativeExtension::kComposePage) + "hello");
    // A refused call comes back as its error's message.
    auto ext = rt::NativeExtension::create(TweetANE::EXTENSION_ID);
    EXPECT_THROW(ext->call("tweet", {"x"}), std::runtime_error) << "not initialised";
    EXPECT_THROW(ext->call("nothing", {}), std::runtime_error);
    EXPECT_EQ(rt::NativeExtension::create("ane.other"), nullptr);
}

}  // namespace
