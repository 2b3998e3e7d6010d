#pragma once
// The list of ad address fragments whose pages stay inside the ad view, kept in the local
// store "ng_ad_string" under ngArray. Downloaded from the app server once per run, retried
// every 15 s until a reply arrives; the list of an earlier run serves meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Store.h"
#include "platform/Timer.h"

class Main;

class AD_NG {
  public:
    static constexpr int TIMEOUT_MS = 10000;  ///< a download without reply counts as failed
    static constexpr int RETRY_MS = 15000;    ///< beat of the retries after a failure

    /// Starts the first download at once (none without a host).
    AD_NG(const std::string& domain, Main* main);
    ~AD_NG();
    AD_NG(const AD_NG&) = delete;
    AD_NG& operator=(const AD_NG&) = delete;

    std::string url;                ///< list address ("" : no server)
    std::shared_ptr<rt::Store> so;  ///< the store "ng_ad_string"
    /// The stored list, empty when none.
    std::vector<std::string> get_ng_list() const;
    /// The list in a reply body: pieces at CR LF of the trimmed text (none when empty).
    static rt::Value::List parseList(const std::string& body);
    /// Downloads done this run that got their reply (0 or 1).
    int loadedCnt = 0;

  private:
    rt::HttpRequest request_;
    rt::Timer timeout_{TIMEOUT_MS, 1};
    rt::Timer retry_{RETRY_MS, 0};
    void download();
    void detach();
    void failed();
    void replied(int status, const std::string& body);
};
