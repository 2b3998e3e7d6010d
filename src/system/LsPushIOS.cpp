#include "system/LsPushIOS.h"

#include "platform/Http.h"
#include "platform/Runtime.h"

LsPushIOS::LsPushIOS(const std::string& a, const std::string& c, const std::string& d)
    : app_id(a), client_id(c), domain(d) {
    auto& desc = rt::Runtime::get().library().descriptor;
    auto it = desc.find("pushEnvironment");
    if (it != desc.end() && (it->second == "production" || it->second == "development"))
        apn_div = it->second;
}

void LsPushIOS::_regist() {
    const int now = static_cast<int>(rt::Runtime::get().unixTimeMs() / 1000);
    if (lastRegistTime != 0 && now - lastRegistTime < MIN_INTERVAL_SEC) return;
    lastRegistTime = now;
    // The desktop supports no notification style: there is nothing to subscribe to and no
    // device token will come, so nothing reaches the push server.
}

std::string LsPushIOS::registAddress(const std::string& token) const {
    if (domain.empty()) return "";
    return "http://" + domain +
           "/APN/regist.php?registration_id=" + rt::HttpRequest::escape(token) +
           "&app_id=" + rt::HttpRequest::escape(app_id) +
           "&client_id=" + rt::HttpRequest::escape(client_id) + "&apn_div=" + apn_div;
}
