#pragma once
// The own app wall: a page that fills the display below a title picture, with a close
// button. Its page loads when it is first opened.
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

class Main;
class AdAppJisha;

class Appjisha : public rt::MovieClip {
  public:
    enum Stat : int { STAT_NONE = 0, STAT_SHOWN = 2, STAT_FAILED = 9 };
    static constexpr double PARK = -3000;

    Appjisha(Main* main, const std::string& domain, int appID, const std::string& vNo, int kind,
             rt::BitmapDataPtr back, rt::BitmapDataPtr close, rt::BitmapDataPtr title);
    ~Appjisha() override;
    std::shared_ptr<AdAppJisha> adZengamen;  ///< its web view object
    Main* oya = nullptr;
    int stat = STAT_NONE;                          ///< see Stat
    int displayWidth = 640, displaynHeight = 960;  ///< display size in stage units
    std::string adUrl;
    rt::BitmapDataPtr backPic, closePic, titlePic;
    void _start();
    void call_stop(int flg = 0);
    void _complete();
    void _error();

  private:
    rt::ListenerId closeId_ = 0;
};
