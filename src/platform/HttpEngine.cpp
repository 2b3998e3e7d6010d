/*
 * Runs GETs on a libcurl multi handle and hands their outcomes to the requests that started them.
 * A transfer sits in flying_ from start() until poll() finds it finished; its id then moves to
 * delivering_ and a posted task calls the owner. A request refused at the start goes straight to
 * delivering_, so its error arrives later too and not inside start(). Cancelling takes the id out
 * of both maps, which is what stops the callback. Posted tasks find the engine through liveEngine
 * rather than holding a pointer to it.
 */
#include "platform/HttpEngine.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Runtime.h"

#ifndef KELVARA_VERSION
#define KELVARA_VERSION "dev"
#endif

namespace rt {

namespace {

constexpr long MAX_REDIRECTS = 5;

class CurlEngine;
CurlEngine* liveEngine = nullptr;
uint64_t nextTransferId = 1;  ///< shared by all engines of the run, so ids never repeat

/// The body so far and its cap; a write past the cap ends the transfer with an error.
struct Sink {
    std::string body;
    size_t cap = 0;
    bool overflow = false;
};

// A chunk is kept whole or not at all: with a cap of 65536 and 65000 bytes held, 536 more fit and
// 537 end the transfer. This catches replies that did not state their length, which the size
// option set in start() cannot refuse in advance.
size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t len = size * n;
    if (sink->body.size() + len > sink->cap) {
        // Tells poll() the real cause, since curl itself reports just a failed write.
        sink->overflow = true;
        sink->body.clear();
        sink->body.shrink_to_fit();
        return 0;  // curl stops the transfer: nothing more is kept
    }
    sink->body.append(data, len);
    return len;
}

// An IPv6 host comes in brackets, which inet_pton does not accept: [::1] is tested as ::1. The 16
// bytes of buf hold the longer of the two address kinds.
bool numericHost(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

/// Why an address cannot be fetched, or "" when it can.
std::string checkAddress(const std::string& url) {
    if (url.empty()) return "empty address";
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    std::string why;
    // No flags, so no scheme is guessed: an address such as example.com/page is refused.
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
    if (rc != CURLUE_OK) {
        why = std::string("bad address '") + url + "': " + curl_url_strerror(rc);
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        std::string s = scheme ? scheme : "";
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char above 127 may have.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s != "http" && s != "https")
            why = "not an http or https address '" + url + "'";
        else if (!host || !*host)
            why = "address without a host '" + url + "'";
        else if (!HttpEngine::asyncResolver() && !numericHost(host))
            why = "cannot resolve '" + std::string(host) +
                  "' without blocking: this libcurl has no asynchronous resolver";
        // The messages above hold copies of these strings, so they can go now; curl_free accepts
        // null for a part that was not found.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return why;
}

class CurlEngine : public HttpEngine {
  public:
    CurlEngine() { liveEngine = this; }

    ~CurlEngine() override {
        // Each easy handle leaves the multi handle before it is freed, and the multi handle goes
        // last, the order libcurl asks for.
        for (auto& [id, t] : flying_) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
        }
        flying_.clear();
        delivering_.clear();
        curl_multi_cleanup(multi_);
        // A newer engine may have taken the pointer over, and then it must stay. Tasks still
        // posted by this engine find no engine, or one that does not know their ids, and do
        // nothing.
        if (liveEngine == this) liveEngine = nullptr;
    }

    uint64_t start(HttpRequest& owner, const std::string& url, long connectTimeoutMs,
                   long totalTimeoutMs, size_t maxBodyBytes) override {
        // Taken before anything can fail, so a refused request also has an id to be cancelled or
        // asked about.
        uint64_t id = nextTransferId++;
        setUp();
        std::string why = checkAddress(url);
        CURL* easy = why.empty() ? curl_easy_init() : nullptr;
        if (why.empty() && !easy) why = "cannot start a transfer";
        if (!why.empty()) {
            // The entry must exist before the task runs, since the task looks its owner up here
            // and gives up when the id is missing.
            delivering_[id] = &owner;
            deliverLater(id, false, 0, "", why);
            return id;
        }
        // curl keeps pointers to the sink and the error buffer until the handle is freed. They
        // stay valid because a std::map does not move its elements when others are added or
        // erased.
        Transfer& t = flying_[id];
        t.owner = &owner;
        t.easy = easy;
        t.error[0] = '\0';
        t.sink.cap = maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Time-outs must not raise signals in a program with other threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Dropping a transfer whose name is still being resolved must not wait for the
        // resolver thread on the main thread.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        // A stated length over the cap fails before any body arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
        // A limit of 0 or less leaves curl's default, which for the whole transfer is no time
        // limit.
        if (connectTimeoutMs > 0)
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
        if (totalTimeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same two schemes, as checkAddress() sees just the first
        // address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kelvara/" KELVARA_VERSION);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.sink);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
        // poll() reads the id back from the finished handle to find its entry in flying_.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
        CURLMcode mc = curl_multi_add_handle(multi_, easy);
        // The handle never joined the multi handle, so it is freed without removal, and the error
        // takes the same posted route as a bad address.
        if (mc != CURLM_OK) {
            curl_easy_cleanup(easy);
            flying_.erase(id);
            delivering_[id] = &owner;
            deliverLater(id, false, 0, "", curl_multi_strerror(mc));
        }
        return id;
    }

    // An id in neither map is ignored, so cancelling after delivery does nothing.
    void cancel(uint64_t id) override {
        auto it = flying_.find(id);
        if (it != flying_.end()) {
            curl_multi_remove_handle(multi_, it->second.easy);
            curl_easy_cleanup(it->second.easy);
            flying_.erase(it);
        }
        delivering_.erase(id);
    }

    bool active(uint64_t id) const override {
        return flying_.count(id) > 0 || delivering_.count(id) > 0;
    }

    // Drives the transfers but delivers nothing: finished ones wait in the multi handle's message
    // queue for the next poll(). Each wait lasts at most 100 ms. With nothing in flight the loop
    // is skipped, so multi_ may still be null.
    void settle() override {
        int running = static_cast<int>(flying_.size());
        while (running > 0) {
            curl_multi_perform(multi_, &running);
            if (running > 0) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
    }

    void poll() override {
        // Also keeps a null multi_ away from curl, as start() creates it before anything enters
        // flying_.
        if (flying_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        // Ids and results are copied out first, because a message does not survive the removal of
        // its handle from the multi handle.
        std::vector<std::pair<uint64_t, CURLcode>> done;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            done.emplace_back(reinterpret_cast<uint64_t>(priv), msg->data.result);
        }
        // In start order, not arrival order: with settled transfers the game then sees the
        // same sequence on every run.
        std::sort(done.begin(), done.end());
        for (const auto& [id, rc] : done) {
            auto it = flying_.find(id);
            if (it == flying_.end()) continue;
            Transfer& t = it->second;
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            std::string reason;
            // The size test comes first, since an overflow also shows up as an error code and
            // would otherwise be reported as a write failure.
            if (t.sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
                reason = "reply larger than " + std::to_string(t.sink.cap) + " bytes";
            else if (rc != CURLE_OK)
                reason = t.error[0] ? t.error : curl_easy_strerror(rc);
            // Body, reason and owner are taken out before the erase below, which destroys t.
            std::string body = std::move(t.sink.body);
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            // Entered before the id leaves flying_, so active() holds until the outcome is
            // delivered.
            delivering_[id] = t.owner;
            flying_.erase(it);
            if (rc == CURLE_OK)
                deliverLater(id, true, static_cast<int>(status), std::move(body), "");
            else
                deliverLater(id, false, 0, "", std::move(reason));
        }
    }

  private:
    /// libcurl and the TLS library under it start with the first transfer: their start-up
    /// touches megabytes of their pages, which a run that never goes online does without.
    void setUp() {
        // Shared by every engine, so libcurl's global start-up runs once, while each engine has
        // its own multi handle.
        static bool globalDone = false;
        if (!globalDone) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            globalDone = true;
        }
        if (!multi_) multi_ = curl_multi_init();
    }

    struct Transfer {
        HttpRequest* owner = nullptr;
        CURL* easy = nullptr;
        Sink sink;
        char error[CURL_ERROR_SIZE];
    };

    /// The outcome reaches the owner between ticks, unless it is cancelled before.
    void deliverLater(uint64_t id, bool ok, int status, std::string body, std::string reason) {
        Runtime::get().post([id, ok, status, body = std::move(body), reason = std::move(reason)] {
            // Looked up when the task runs, not when it is posted: the engine may be gone by then.
            CurlEngine* e = liveEngine;
            if (!e) return;
            auto it = e->delivering_.find(id);
            if (it == e->delivering_.end()) return;
            HttpRequest* owner = it->second;
            // Erased before the callback, so the request is no longer busy inside its handler and
            // a new load() there starts cleanly.
            e->delivering_.erase(it);
            // Copies: the handler may destroy the request or load again.
            if (ok) {
                auto fn = owner->onComplete;
                if (fn) fn(status, body);
            } else {
                auto fn = owner->onError;
                if (fn) fn(reason);
            }
        });
    }

    CURLM* multi_ = nullptr;
    std::map<uint64_t, Transfer> flying_;          ///< in flight
    std::map<uint64_t, HttpRequest*> delivering_;  ///< outcome posted, not yet delivered
};

}  // namespace

std::unique_ptr<HttpEngine> HttpEngine::create() { return std::make_unique<CurlEngine>(); }

bool HttpEngine::asyncResolver() {
    // Worked out on the first call and kept, as the features of the linked libcurl do not change
    // during a run.
    static const bool async =
        (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) != 0;
    return async;
}

HttpEngine* HttpEngine::current() { return liveEngine; }

}  // namespace rt
