#pragma once
// The ad facade: makes the managed ads, the interstitial and the own ads, and suspends,
// resumes and stops the managed ads together.
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

class Main;
class Ad;
class AD_NG;
class Zengamen;
class Appjisha;
class InterAdMC;

class AdManager {
  public:
    AdManager(Main* main, const std::string& domain, int appID, const std::string& appPrefix,
              const std::string& vNo);
    ~AdManager();

    Main* main = nullptr;
    std::string domain, appPrefix, vNo;
    int appID = 0;
    int reload_sec = 60;  ///< reload period of every managed ad
    std::shared_ptr<AD_NG> adNG;
    int checkOKFlg = 0;  ///< 1 once any slot completed a good page
    std::shared_ptr<Zengamen> jishaZengamen;
    std::shared_ptr<Appjisha> jishaWall;
    std::shared_ptr<InterAdMC> interAdMC;
    int zengamenCnt = 0;                     ///< own full-screen ad start requests this run
    std::vector<std::shared_ptr<Ad>> adArr;  ///< the managed ads, in creation order

    void useJishaZengamen(double alpha = 0.6);
    void useJishaWall(rt::BitmapDataPtr back, rt::BitmapDataPtr close, rt::BitmapDataPtr title);
    void useInterAdMC();
    std::shared_ptr<Ad> addFotter();
    std::shared_ptr<Ad> addRectangle(int width = 600);
    bool sinsaCheck() const { return checkOKFlg == 1; }
    bool _is_disp_jishaZengamen() const;
    bool _is_disp_jishaWall() const;
    bool _is_disp_interAdMC() const;
    void _start_jishaZengamen();
    void _start_jishaWall();
    bool _start_interAdMC();
    void _stop_jishaZengamen();
    void _stop_jishaWall();
    void _stop_interAdMC();
    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();
    /// "http://" + domain + path, or "" when there is no host.
    std::string address(const std::string& path) const;
};
