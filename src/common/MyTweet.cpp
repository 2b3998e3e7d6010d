#include "common/MyTweet.h"

#include "common/MyUtil.h"
#include "platform/Http.h"
#include "tweet/TweetANE.h"

MyTweet::MyTweet(const std::string& d, const std::string& name, const std::string& prefix)
    : domain(d), appName(name), appPrefix("ls-" + prefix), tweetANE(std::make_shared<TweetANE>()) {}

MyTweet::~MyTweet() = default;

void MyTweet::_send_for_movie(const std::string& text, const std::string& movie_url) {
    std::string msg = appName + "\n" + text;
    if (!domain.empty()) msg += "\nアプリ→http://" + domain + "/" + appPrefix;
    msg += "\n\n" + movie_url;
    if (tweetANE->available) {
        tweetANE->tweet_text(msg);
        return;
    }
    if (domain.empty()) return;  // no app server for the web fallback
    MyUtil::webOpen("http://" + domain +
                    "/api_v1/tw_common.php?in_msg=" + rt::HttpRequest::escape(msg));
}
