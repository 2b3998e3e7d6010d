#include "tweet/TweetANE.h"

TweetANE::TweetANE() = default;

void TweetANE::tweet_text(const std::string&) {
    // No native share extension on the desktop.
}
