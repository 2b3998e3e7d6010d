#include "game/Appjisha.h"

#include "common/AdAppJisha.h"
#include "game/Main.h"

Appjisha::Appjisha(Main* main, const std::string& domain, int appID, const std::string& vNo,
                   int /*kind*/, rt::BitmapDataPtr back, rt::BitmapDataPtr close,
                   rt::BitmapDataPtr title)
    : oya(main), backPic(std::move(back)), closePic(std::move(close)), titlePic(std::move(title)) {
    setClassName("Appjisha");
    if (main) {
        displayWidth = main->displayWidth;
        displaynHeight = main->displaynHeight;
    }
    if (!domain.empty())
        adUrl = "http://" + domain + "/prof/index.php?app_id=" + std::to_string(appID) +
                "&v_no=" + vNo + "&width=620&height=" + std::to_string(displaynHeight - 120);
    x = y = PARK;
    adZengamen = std::make_shared<AdAppJisha>(this, main, adUrl);
    adZengamen->_set();
}

Appjisha::~Appjisha() = default;

void Appjisha::_start() {
    adZengamen->_start();
    // Without an app server there is no page and no art to close: the wall closes at once.
    if (adUrl.empty()) call_stop(0);
}

void Appjisha::call_stop(int flg) {
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_appJisha_stop(flg);
}

void Appjisha::_complete() {
    stat = STAT_SHOWN;
    x = y = 0;
}

void Appjisha::_error() { stat = STAT_FAILED; }
