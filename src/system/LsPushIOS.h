#pragma once
// Push registration: subscribes to remote notifications and sends the device token to the
// push server. The push environment comes from the app's own descriptor.
#include <memory>
#include <string>
#include <vector>

namespace rt {
class HttpRequest;
class Notifier;
}  // namespace rt

class LsPushIOS {
  public:
    static constexpr int MIN_INTERVAL_SEC = 60;  ///< between two subscription requests

    /// Reads the descriptor from the platform; without a push environment in it, "ERROR:app.xml"
    /// goes to the log and nothing more is set up.
    LsPushIOS(const std::string& app_id, const std::string& client_id, const std::string& domain);
    ~LsPushIOS();
    std::string app_id, client_id, domain;
    std::string apn_div;     ///< "production" or "development" ("" : none in the descriptor)
    int lastRegistTime = 0;  ///< Unix seconds of the last subscription request
    /// Progress lines, one per line feed; the app never shows them.
    std::string log;
    /// Subscribes unless one was requested less than 60 s ago, the notifier was not set up,
    /// or the platform supports no notification style.
    void _regist();

    /// The push environment a descriptor names: whitespace (with U+3000) removed, then the
    /// first commented production and development values; production wins; "" for neither.
    static std::string pushEnvironment(const std::string& descriptor);

  private:
    std::unique_ptr<rt::Notifier> notifier_;  ///< none when the descriptor was unusable
    std::vector<std::string> styles_;         ///< the subscription options
    std::unique_ptr<rt::HttpRequest> request_;
    void addLog(const std::string& line);
    void onToken(const std::string& token);
};
