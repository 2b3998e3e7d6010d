#pragma once
// Web-view side of the own app wall. Without an app server host every load fails.
#include <string>

class Appjisha;
class Main;

class AdAppJisha {
  public:
    AdAppJisha(Appjisha* clip, Main* main, const std::string& adUrl);
    Appjisha* clip = nullptr;
    Main* main = nullptr;
    std::string adUrl, adUrl_ram;
    int ngFlg = 99;    ///< 99 never loaded, 0 good, 1 failed
    int compFlg = 0;   ///< 1 once a good page completed
    int StartFlg = 0;  ///< 1 from its open to its close
    bool visible = false;
    void _set();
    void _start();
    void _stop();
};
