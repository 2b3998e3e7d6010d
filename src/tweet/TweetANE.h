#pragma once
// Wrapper of the native share extension: its context, set up once at construction.
#include <memory>
#include <string>

namespace rt {
class NativeExtension;
}

class TweetANE {
  public:
    static constexpr const char* EXTENSION_ID = "ane.larkspin.tweet.TweetANE";
    /// Creates the context and initialises it with adid_func("adid_init"); failures are
    /// swallowed.
    TweetANE();
    ~TweetANE();
    bool available = false;  ///< the extension is present
    /// Shares text; the extension's text result, or the error's message when it fails.
    std::string tweet_text(const std::string& text);

  private:
    std::unique_ptr<rt::NativeExtension> context_;
};
