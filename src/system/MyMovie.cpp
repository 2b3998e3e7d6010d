#include "system/MyMovie.h"

#include "common/MyUtil.h"
#include "platform/Http.h"

MyMovie::MyMovie() = default;
MyMovie::~MyMovie() = default;

void MyMovie::_get_movie_url(const std::string& domain, int appID) {
    if (domain.empty()) return;  // no app server: the address stays empty
    if (!request) request = std::make_shared<rt::HttpRequest>();
    request->onComplete = [this](int, const std::string& body) {
        // Any completed reply, whatever its status, is the address, untrimmed.
        movie_url = body;
    };
    request->onError = [](const std::string&) {};
    request->load(
        "http://" + domain + "/api_v1/get_movie_urlstall.php",
        {{"ram", std::to_string(MyUtil::xGetRandom(1, 99999))}, {"app_id", std::to_string(appID)}});
}
