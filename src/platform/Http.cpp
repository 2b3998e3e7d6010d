/*
 * Builds the full address of a GET and hands it to the engine, keeping only the id of the
 * transfer. Cancelling and the busy test go through that id, while the engine remembers the
 * request as owner until the outcome is delivered or cancelled.
 */
#include "platform/Http.h"

#include "platform/HttpEngine.h"
#include "platform/Runtime.h"

namespace rt {

struct HttpRequest::Impl {
    uint64_t transfer = 0;  ///< the engine's id of the current transfer; 0: none
};

HttpRequest::HttpRequest() : impl_(new Impl) {}

HttpRequest::~HttpRequest() {
    // Makes the engine forget this request, so no later outcome reaches a destroyed owner.
    close();
    delete impl_;
}

void HttpRequest::load(const std::string& url, const Vars& vars) {
    close();
    std::string full = url;
    if (!vars.empty() && !url.empty()) {
        // The query goes before a fragment, after any query the address already has.
        std::string fragment;
        auto hash = full.find('#');
        if (hash != std::string::npos) {
            fragment = full.substr(hash);
            full.erase(hash);
        }
        char sep = full.find('?') == std::string::npos ? '?' : '&';
        // With k=v, /p?x=1#top becomes /p?x=1&k=v#top; an address already ending in ? or & gets no
        // separator before the first pair.
        if (!full.empty() && (full.back() == '?' || full.back() == '&')) sep = '\0';
        for (const auto& [k, v] : vars) {
            if (sep) full += sep;
            full += escape(k) + "=" + escape(v);
            sep = '&';
        }
        full += fragment;
    }
    impl_->transfer =
        Runtime::get().http().start(*this, full, connectTimeoutMs, totalTimeoutMs, maxBodyBytes);
}

void HttpRequest::close() {
    if (impl_->transfer == 0) return;
    if (HttpEngine* e = HttpEngine::current()) e->cancel(impl_->transfer);
    impl_->transfer = 0;
}

bool HttpRequest::busy() const {
    HttpEngine* e = HttpEngine::current();
    // The id stays set after delivery, so only the engine can tell whether it is still live.
    return impl_->transfer != 0 && e && e->active(impl_->transfer);
}

std::string HttpRequest::escape(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first: a space, byte 32, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace rt
