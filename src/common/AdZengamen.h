#pragma once
// Web-view side of the own full-screen ad. Without an app server host every load fails.
#include <string>

class Zengamen;
class Main;

class AdZengamen {
  public:
    AdZengamen(Zengamen* clip, Main* main, const std::string& domain, int appID,
               const std::string& vNo);
    Zengamen* clip = nullptr;
    Main* main = nullptr;
    std::string adUrl, adUrl_ram;
    int ngFlg = 99;    ///< 99 never loaded, 0 good, 1 failed
    int compFlg = 0;   ///< 1 once a good page completed
    int StartFlg = 0;  ///< 1 from its start to its close
    int adX = 80, adY = 283, adW = 480, adH = 400;
    bool visible = false;
    void _set(int x, int y);
    void _start();
    void _stop();

  private:
    void load();
};
