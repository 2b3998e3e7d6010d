#include "system/LsPushIOS.h"

#include "platform/Runtime.h"

LsPushIOS::LsPushIOS(const std::string& a, const std::string& c, const std::string& d)
    : app_id(a), client_id(c), domain(d) {
    auto& desc = rt::Runtime::get().library().descriptor;
    auto it = desc.find("pushEnvironment");
    if (it != desc.end()) apn_div = it->second;
}

void LsPushIOS::_regist() {
    // The desktop has no remote-notification service: there is no device token to send,
    // so nothing reaches the push server (with or without a host).
    lastRegistTime = static_cast<int>(rt::Runtime::get().unixTimeMs() / 1000);
}
