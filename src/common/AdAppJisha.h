#pragma once
// Web-view side of the own app wall: the page fills the wall's page area `_in` and is
// attached to the stage only while it shows.
#include <string>

#include "common/AdWebView.h"

class Appjisha;
class Main;

class AdAppJisha : public AdWebView {
  public:
    AdAppJisha(Appjisha* clip, Main* main, const std::string& adUrl);
    Appjisha* clip = nullptr;
    void _set();
    void _start();
    void _stop();

  private:
    void clipError() override;
    void clipComplete() override;
    rt::Rect hiddenViewport() const override { return {0, 0, 0, 0}; }
};
