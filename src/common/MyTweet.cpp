#include "common/MyTweet.h"

#include "common/MyUtil.h"
#include "platform/Http.h"
#include "platform/Runtime.h"
#include "tweet/TweetANE.h"

MyTweet::MyTweet(const std::string& d, const std::string& name, const std::string& prefix)
    : domain(d), appName(name), appPrefix("ls-" + prefix), tweetANE(std::make_shared<TweetANE>()) {}

MyTweet::~MyTweet() = default;

std::string MyTweet::message(const std::string& text) const {
    return appName + "\n" + text + "\nアプリ→http://" + domain + "/" + appPrefix + "\n\n";
}

std::string MyTweet::webShareAddress(const std::string& msg) const {
    if (domain.empty()) return "";
    return "http://" + domain + "/api_v1/tw_common.php?in_msg=" + rt::HttpRequest::escape(msg);
}

void MyTweet::_send_for_movie(const std::string& text, const std::string& movie_url) {
    // The desktop has no system share sheet; the video address follows the message's
    // final empty line.
    const std::string msg = message(text) + movie_url;
    const auto& dev = rt::Runtime::get().device();
    const bool ios = dev.manufacturer.find("iOS") != std::string::npos;
    const bool windows = dev.os.find("Windows") != std::string::npos;
    if (!ios && !windows) {
        tweetANE->tweet_text(msg);  // its result text is not used
        return;
    }
    const std::string url = webShareAddress(msg);
    if (url.empty()) return;  // no app server for the web fallback
    MyUtil::webOpen(url);
}
