#pragma once
// Sharing a cleared stage's result: through the native share extension unless the device is
// iOS or the system Windows; there through the app server's web share page opened in the
// system browser.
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
    /// The share message: the display name, the result text, the app link and an empty line.
    std::string message(const std::string& text) const;
    /// The web share page's address for a message ("" without a host).
    std::string webShareAddress(const std::string& msg) const;
    /// Shares text followed by the video address; without a host the web page way opens
    /// nothing.
    void _send_for_movie(const std::string& text, const std::string& movie_url);
};
