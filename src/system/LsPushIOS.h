#pragma once
// Push registration: sends the device token to the push server.
#include <string>

class LsPushIOS {
  public:
    LsPushIOS(const std::string& app_id, const std::string& client_id, const std::string& domain);
    std::string app_id, client_id, domain;
    std::string apn_div;     ///< push environment from the app descriptor
    int lastRegistTime = 0;  ///< Unix seconds of the last subscription request
    /// Without a push host nothing is sent.
    void _regist();
};
