#pragma once
// Sharing a cleared stage's result.
#include <memory>
#include <string>

class TweetANE;

class MyTweet {
  public:
    MyTweet(const std::string& domain, const std::string& appName, const std::string& appPrefix);
    ~MyTweet();
    std::string domain, appName;
    std::string appPrefix;  ///< the app-link name "ls-" + prefix
    std::shared_ptr<TweetANE> tweetANE;
    /// Shares text with the video address; without a host the web fallback opens nothing.
    void _send_for_movie(const std::string& text, const std::string& movie_url);
};
