#pragma once
// Runs HttpRequests on libcurl's multi interface; polled once a tick on the main thread.
#include <memory>

namespace rt {

class HttpRequest;

class HttpEngine {
public:
    virtual ~HttpEngine() = default;
    virtual void poll() = 0;
    static std::unique_ptr<HttpEngine> create();
};

}  // namespace rt
