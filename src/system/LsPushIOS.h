#pragma once
// Push registration: subscribes to remote notifications and sends the device token to the
// push server. The desktop has no notification service, so no token ever arrives and
// nothing is sent.
#include <string>

class LsPushIOS {
  public:
    static constexpr int MIN_INTERVAL_SEC = 60;  ///< between two subscription requests

    LsPushIOS(const std::string& app_id, const std::string& client_id, const std::string& domain);
    std::string app_id, client_id, domain;
    std::string apn_div;     ///< push environment from the app descriptor ("" : none given)
    int lastRegistTime = 0;  ///< Unix seconds of the last subscription request
    /// Subscribes unless one was requested less than 60 s ago.
    void _regist();
    /// The push server address for a device token ("" without a host).
    std::string registAddress(const std::string& token) const;
};
