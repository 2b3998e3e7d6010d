#pragma once
// Plain HTTP GET, non-blocking; completion and errors arrive between ticks.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class HttpRequest {
  public:
    HttpRequest();
    ~HttpRequest();  ///< cancels a request in flight (no callback afterwards)
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    using Vars = std::vector<std::pair<std::string, std::string>>;
    /// Starts a GET of url with the variables appended as an escaped query. A second
    /// load cancels the first.
    void load(const std::string& url, const Vars& vars = {});
    void close();
    bool busy() const;
    /// Reply body caps in bytes: a longer body fails the request (its bytes are dropped as
    /// they arrive, so memory never holds more than the cap).
    static constexpr size_t TEXT_CAP = 64 * 1024;  ///< ad list and other server texts
    /// Web pages: laying out HTML takes over 100 times its size in memory, and an ad page is
    /// a few kilobytes.
    static constexpr size_t PAGE_CAP = 256 * 1024;
    static constexpr size_t PICTURE_CAP = 2 * 1024 * 1024;  ///< pictures of web pages
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxBodyBytes = TEXT_CAP;
    /// A reply arrived (any status: a 404 is a completed reply).
    std::function<void(int status, const std::string& body)> onComplete;
    /// No reply: refused, unresolvable, timed out, a body over the cap, or an empty URL.
    std::function<void(const std::string& reason)> onError;

    static std::string escape(const std::string& s);  ///< UTF-8 percent escaping
    struct Impl;

  private:
    Impl* impl_ = nullptr;
};

}  // namespace rt
