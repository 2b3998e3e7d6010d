#pragma once
// Calls into a native extension of the device by its id. The desktop has one: the share
// extension "ane.larkspin.tweet.TweetANE", whose "tweet" opens the social network's web
// compose page with the text in the system browser.
#include <memory>
#include <string>
#include <vector>

namespace rt {

class NativeExtension {
  public:
    virtual ~NativeExtension() = default;
    /// Calls the extension's function; throws std::runtime_error when the call fails.
    virtual std::string call(const std::string& function, const std::vector<std::string>& args) = 0;
    /// The extension with this id, or nullptr when the device has none.
    static std::unique_ptr<NativeExtension> create(const std::string& id);

    static constexpr const char* kShareExtension = "ane.larkspin.tweet.TweetANE";
    /// The web compose page the desktop share extension opens, the text appended escaped.
    static constexpr const char* kComposePage = "https://twitter.com/intent/tweet?text=";
};

}  // namespace rt
