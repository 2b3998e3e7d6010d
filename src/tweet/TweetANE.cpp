#include "tweet/TweetANE.h"

#include <stdexcept>

#include "platform/NativeExtension.h"

TweetANE::TweetANE() : context_(rt::NativeExtension::create(EXTENSION_ID)) {
    available = context_ != nullptr;
    if (!context_) return;
    try {
        context_->call("adid_func", {"adid_init"});
    } catch (const std::exception&) {
        // The result is not used; a failing initialisation leaves later calls to report.
    }
}

TweetANE::~TweetANE() = default;

std::string TweetANE::tweet_text(const std::string& text) {
    if (!context_) return "no native extension " + std::string(EXTENSION_ID);
    try {
        return context_->call("tweet", {text});
    } catch (const std::exception& e) {
        return e.what();
    }
}
