#pragma once
// The list of ad address fragments that stay inside the ad view, kept in the local store
// "ng_ad_string" under ngArray and refreshed from the app server.
#include <memory>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace rt {
class HttpRequest;
}

class Main;

class AD_NG {
  public:
    /// Starts the first download at once (none without a host).
    AD_NG(const std::string& domain, Main* main);
    ~AD_NG();
    std::string url;                ///< list address ("" : no server)
    std::shared_ptr<rt::Store> so;  ///< the store "ng_ad_string"
    /// The stored list, empty when none.
    std::vector<std::string> get_ng_list() const;
};
