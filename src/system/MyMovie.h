#pragma once
// The share-video address, fetched from the app server.
#include <memory>
#include <string>

namespace rt {
class HttpRequest;
}

class MyMovie {
  public:
    MyMovie();
    ~MyMovie();
    std::string movie_url;  ///< "" until fetched
    /// Without a host nothing is sent and movie_url stays "".
    void _get_movie_url(const std::string& domain, int appID);
    std::shared_ptr<rt::HttpRequest> request;
};
