// The share-video address: any completed reply, whatever its status, is the address as it
// stands; no reply (refused, or longer than a server text may be) keeps the old one.
#include <gtest/gtest.h>

#include "AdServer.h"
#include "platform/Http.h"
#include "system/MyMovie.h"

namespace {

TEST(MyMovieTest, AnyCompletedReplyIsTheAddressAndNoReplyKeepsIt) {
    const std::string path = "/api_v1/get_movie_urlstall.php";
    struct Case {
        const char* name;
        std::string reply;
        int status;
        bool reachable;
        std::string want;
    };
    const std::string huge(rt::HttpRequest::TEXT_CAP + 1, 'v');
    const Case cases[] = {
        {"address with its line feed", "http://v.example/1\n", 200, true, "http://v.example/1\n"},
        {"a 404 completes too", "missing", 404, true, "missing"},
        {"nobody listening", "", 200, false, "old"},
        {"over the text cap", huge, 200, true, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdServer server;
        server.setBody(path, c.reply, c.status);
        TestRuntime rt(false);
        MyMovie movie;
        movie.movie_url = "old";
        movie._get_movie_url(
            c.reachable ? server.host() : "127.0.0.1:" + std::to_string(closedPort()), 91);
        ASSERT_TRUE(pumpUntil(rt, [&] { return !movie.request->busy(); }));
        EXPECT_EQ(movie.movie_url, c.want);
        if (c.reachable) {
            EXPECT_NE(server.queryOf(path).find("app_id=91;"), std::string::npos);
        }
    }
}

}  // namespace
