#pragma once
// Web-view side of the own full-screen ad: a 480 x 400 page, loaded ahead at start-up and
// attached to the stage only while it shows.
#include <string>

#include "common/AdWebView.h"

class Zengamen;
class Main;

class AdZengamen : public AdWebView {
  public:
    AdZengamen(Zengamen* clip, Main* main, const std::string& domain, int appID,
               const std::string& vNo);
    Zengamen* clip = nullptr;
    void _set(int x, int y);
    void _start();
    void _stop();

  private:
    void clipError() override;
    void clipComplete() override;
    rt::Rect hiddenViewport() const override;
};
