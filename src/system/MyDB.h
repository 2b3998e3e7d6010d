#pragma once
// Install report: sent at every start until one reply arrives (save key install).
#include <memory>
#include <string>

#include "platform/Store.h"

namespace rt {
class HttpRequest;
}

class MyDB {
  public:
    MyDB();
    ~MyDB();
    /// os: 1 on iOS, 2 otherwise. Without a host nothing is sent and install stays 0.
    void _install(const std::string& domain, const std::string& appPrefix,
                  std::shared_ptr<rt::Store> so, int os);
    std::shared_ptr<rt::Store> so;
    std::shared_ptr<rt::HttpRequest> request;
};
