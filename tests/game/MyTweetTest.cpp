// Sharing on the desktop: no native extension, so the web share page opens in the browser
// with the message percent-escaped in UTF-8.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "common/MyTweet.h"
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

TEST(MyTweetTest, WebShareOpensTheEscapedMessageInTheBrowser) {
    TestRuntime rt(false);
    MyTweet tw("share.example:8080", "Kelvara", "kel");
    ASSERT_FALSE(tw.tweetANE->available);
    EXPECT_NE(tw.tweetANE->tweet_text("x").find(TweetANE::EXTENSION_ID), std::string::npos);
    struct Case {
        std::string text, movie;
    };
    const Case cases[] = {
        {"STAGE12を01：05でクリア \nRANK：すごい", "http://v.example/m?id=1&x=2"},
        {"STAGE1を00：09でクリア \nRANK：A", ""},  // before the video address arrived
    };
    const std::string prefix = "http://share.example:8080/api_v1/tw_common.php?in_msg=";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tw._send_for_movie(c.text, c.movie);
        ASSERT_FALSE(rt->browser().opened.empty());
        const std::string url = rt->browser().opened.back();
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        const std::string escaped = url.substr(prefix.size());
        EXPECT_EQ(unescape(escaped),
                  "Kelvara\n" + c.text + "\nアプリ→http://share.example:8080/ls-kel\n\n" + c.movie);
        // を is E3 82 92 and the full-width colon EF BC 9A in UTF-8.
        EXPECT_NE(escaped.find("%E3%82%92"), std::string::npos);
        EXPECT_NE(escaped.find("%EF%BC%9A"), std::string::npos);
    }
}

TEST(MyTweetTest, WithoutAHostNothingOpens) {
    TestRuntime rt(false);
    MyTweet tw("", "Kelvara", "kel");
    tw._send_for_movie("STAGE1を00：09でクリア \nRANK：A", "");
    EXPECT_TRUE(rt->browser().opened.empty());
}

}  // namespace
