#pragma once
// Wrapper of the native share extension (absent on the desktop: calls do nothing).
#include <string>

class TweetANE {
  public:
    TweetANE();
    bool available = false;  ///< the extension is present
    void tweet_text(const std::string& text);
};
