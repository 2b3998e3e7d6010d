/*
 * Registers the device for remote notifications in two steps. The constructor reads the push
 * environment from the app descriptor and, if it finds one, creates the notifier and its
 * callbacks. _regist asks for a subscription, and the token arrives later in onToken, which sends
 * it to the server together with the ids and the environment.
 */
#include "system/LsPushIOS.h"

#include <cstdio>

#include "platform/Http.h"
#include "platform/Notifier.h"
#include "platform/Runtime.h"

namespace {

void removeAll(std::string& s, const std::string& what) {
    // After an erase the following text moves up to the same index, so the search goes on from
    // there and catches neighbouring matches. The text to remove must not be empty, or the loop
    // would never end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

void removeFirst(std::string& s, const std::string& what) {
    const size_t at = s.find(what);
    if (at != std::string::npos) s.erase(at, what.size());
}

}  // namespace

std::string LsPushIOS::pushEnvironment(const std::string& descriptor) {
    std::string d = descriptor;
    for (const char* ws : {"\n", "\r", "\t", " ", "\xE3\x80\x80"}) removeAll(d, ws);  // U+3000
    // Works only after the whitespace is gone, since the commented value must match exactly, and
    // must come before the search. A commented production value followed by a live development one
    // gives "development"; left in place, the comment would make it "production".
    removeFirst(d, "<!--<string>development</string>-->");
    removeFirst(d, "<!--<string>production</string>-->");
    if (d.find("<string>production</string>") != std::string::npos) return "production";
    if (d.find("<string>development</string>") != std::string::npos) return "development";
    return "";
}

LsPushIOS::LsPushIOS(const std::string& a, const std::string& c, const std::string& d)
    : app_id(a), client_id(c), domain(d) {
    apn_div = pushEnvironment(rt::Runtime::get().appDescriptor());
    if (apn_div.empty()) {
        addLog("ERROR:app.xml");
        std::fprintf(stderr,
                     "kelvara: ERROR:app.xml: the app descriptor names no push environment "
                     "(<string>production</string> or <string>development</string>)\n");
        // notifier_ stays null here, which is what makes _regist give up later.
        return;
    }
    notifier_ = rt::Notifier::create();
    styles_ = rt::Notifier::defaultStyles();
    notifier_->onToken = [this](const std::string& token) { onToken(token); };
    notifier_->onNotification = [this](const std::string& payload) {
        addLog("notification:" + payload);
    };
    notifier_->onStatus = [this](const std::string& code, const std::string& detail) {
        addLog("status:" + code + ":" + detail);
    };
}

// Defined here because unique_ptr needs the full Notifier and HttpRequest types to destroy them,
// and the header only declares them.
LsPushIOS::~LsPushIOS() = default;

void LsPushIOS::addLog(const std::string& line) { log += line + "\n"; }

void LsPushIOS::_regist() {
    const int now = static_cast<int>(rt::Runtime::get().unixTimeMs() / 1000);
    // 0 means no request yet, so the first call passes. After a request at 1000, a call at 1059
    // returns and one at 1060 goes on.
    if (lastRegistTime != 0 && now - lastRegistTime < MIN_INTERVAL_SEC) return;
    // Stored before the notifier is checked, so an attempt that cannot subscribe also starts the
    // 60 s wait.
    lastRegistTime = now;
    if (!notifier_ || notifier_->supportedStyles().empty()) return;
    addLog("subscribe");
    notifier_->subscribe(styles_);
}

void LsPushIOS::onToken(const std::string& token) {
    addLog("token:" + token);
    if (domain.empty()) {
        addLog("no push server");
        return;
    }
    // One request object serves all tokens; its callbacks are set again before each load.
    if (!request_) request_ = std::make_unique<rt::HttpRequest>();
    request_->onComplete = [this](int status, const std::string& body) {
        addLog("regist:" + std::to_string(status) + ":" + body);
    };
    request_->onError = [this](const std::string& why) { addLog("regist error:" + why); };
    request_->load("http://" + domain + "/APN/regist.php", {{"registration_id", token},
                                                            {"app_id", app_id},
                                                            {"client_id", client_id},
                                                            {"apn_div", apn_div}});
}
