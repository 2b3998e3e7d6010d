#pragma once
// Runs HttpRequests on libcurl's multi interface; polled once a tick on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class HttpRequest;

class HttpEngine {
  public:
    virtual ~HttpEngine() = default;
    /// Collects finished transfers; their outcomes are posted in the order they were started.
    virtual void poll() = 0;
    /// Blocks until every transfer in flight has finished or failed (each within its own
    /// time-outs). Headless runs call it before each frame, so that a reply reaches the
    /// game at a tick fixed by the run rather than by wall time.
    virtual void settle() = 0;
    static std::unique_ptr<HttpEngine> create();
    /// The HTTP library resolves names off the calling thread. Without that, addresses
    /// whose host is a name (not a numeric address) are refused rather than blocking.
    static bool asyncResolver();

    // Used by HttpRequest. A transfer is named by an id that is never reused, so a stale
    // id is harmless. Its outcome is posted to the runtime and delivered to the owner.
    /// Starts a GET of the full address for owner; a bad address fails (posted) at once. A
    /// body longer than maxBodyBytes fails the transfer.
    virtual uint64_t start(HttpRequest& owner, const std::string& url, long connectTimeoutMs,
                           long totalTimeoutMs, size_t maxBodyBytes) = 0;
    /// Drops the transfer: no callback follows.
    virtual void cancel(uint64_t id) = 0;
    /// In flight, or its outcome not yet delivered.
    virtual bool active(uint64_t id) const = 0;
    /// The engine alive now (the current runtime's), or nullptr.
    static HttpEngine* current();
};

}  // namespace rt
