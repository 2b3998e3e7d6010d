#pragma once
// Runs HttpRequests on libcurl's multi interface; polled once a tick on the main thread.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class HttpRequest;

class HttpEngine {
  public:
    virtual ~HttpEngine() = default;
    virtual void poll() = 0;
    static std::unique_ptr<HttpEngine> create();

    // Used by HttpRequest. A transfer is named by an id that is never reused, so a stale
    // id is harmless. Its outcome is posted to the runtime and delivered to the owner.
    /// Starts a GET of the full address for owner; a bad address fails (posted) at once.
    virtual uint64_t start(HttpRequest& owner, const std::string& url, long connectTimeoutMs,
                           long totalTimeoutMs) = 0;
    /// Drops the transfer: no callback follows.
    virtual void cancel(uint64_t id) = 0;
    /// In flight, or its outcome not yet delivered.
    virtual bool active(uint64_t id) const = 0;
    /// The engine alive now (the current runtime's), or nullptr.
    static HttpEngine* current();
};

}  // namespace rt
