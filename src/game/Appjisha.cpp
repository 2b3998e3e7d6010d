/*
 * Lays the wall out for the real display size, builds the page address and then creates the web
 * view object that loads it. The clip waits parked far off the stage; _start brings it to the
 * origin and opens the page, and call_stop parks it again, stops the page and tells the main clip.
 * In between, _complete and _error record how the load ended in stat.
 */
#include "game/Appjisha.h"

#include "common/AdAppJisha.h"
#include "game/Main.h"
#include "platform/Runtime.h"
#include "system/MainShori.h"

Appjisha::Appjisha(Main* main, const std::string& domain, int appID, const std::string& vNo,
                   int /*kind*/, rt::BitmapDataPtr back, rt::BitmapDataPtr close,
                   rt::BitmapDataPtr title)
    : rt::MovieClip("Appjisha"),
      oya(main),
      backPic(std::move(back)),
      closePic(std::move(close)),
      titlePic(std::move(title)) {
    setClassName("Appjisha");
    const auto& dev = rt::Runtime::get().device();
    MainShori::DisplaySize d =
        MainShori::displaySizeFor(dev.screenWidth, dev.screenHeight, dev.os.c_str());
    displayWidth = d.width;
    displaynHeight = d.height;
    // Half of what the display has beyond the stage, per side: 40 units more width gives dx 20, so
    // moving by dx reaches the display's edge.
    const double dx = (displayWidth - Main::stageWidth) / 2.0;
    const double dy = (displaynHeight - Main::stageHeight) / 2.0;
    auto put = [this](const char* holderName, const rt::BitmapDataPtr& pic) {
        auto holder = child<rt::DisplayObjectContainer>(holderName);
        if (holder && pic) holder->addChild(std::make_shared<rt::Bitmap>(pic));
        return holder;
    };
    put("haikei", backPic);
    if (auto c = put("close_btn", closePic)) {
        // Keeps its distance from the display's top-right corner.
        c->x += dx;
        c->y -= dy;
        closeId_ = c->addEventListener(rt::Event::MOUSE_DOWN, [this](rt::Event&) { call_stop(0); });
    }
    if (auto t = put("moji", titlePic)) {
        t->x -= dx;
        t->y -= dy;
    }
    if (auto in = child<rt::DisplayObject>("_in")) {
        in->x -= dx;
        in->y -= dy;
        in->setWidth(displayWidth - 20);
        in->setHeight(displaynHeight - 120);
    }
    if (!domain.empty())
        adUrl = "http://" + domain + "/prof/index.php?app_id=" + std::to_string(appID) +
                "&v_no=" + vNo + "&width=620&height=" + std::to_string(displaynHeight - 120);
    x = y = PARK;
    adZengamen = std::make_shared<AdAppJisha>(this, main, adUrl);
    adZengamen->_set();
}

Appjisha::~Appjisha() {
    // The listener holds a plain this pointer, so it must be gone before the clip is.
    if (auto c = child<rt::DisplayObject>("close_btn"))
        c->removeEventListener(rt::Event::MOUSE_DOWN, closeId_);
}

void Appjisha::_start() {
    if (oya) oya->addChild(self());  // over everything
    x = y = 0;
    // Once a page has completed, reopening skips the loading sign.
    if (stat != STAT_SHOWN)
        if (auto l = child<rt::DisplayObject>("loading")) l->visible = true;
    adZengamen->_start();
    // Without an app server there is no page to wait for: the wall closes at once.
    if (adUrl.empty()) call_stop(0);
}

void Appjisha::call_stop(int flg) {
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_appJisha_stop(flg);
}

void Appjisha::_complete() {
    if (auto l = child<rt::DisplayObject>("loading")) l->visible = false;
    stat = STAT_SHOWN;
    x = y = 0;
}

// Only stat changes, so the next _start shows the loading sign again.
void Appjisha::_error() { stat = STAT_FAILED; }
