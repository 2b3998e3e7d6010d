#include "game/Zengamen.h"

#include "common/AdZengamen.h"
#include "game/Main.h"

Zengamen::Zengamen(Main* main, const std::string& domain, int appID, const std::string& vNo,
                   int /*kind*/)
    : oya(main) {
    setClassName("Zengamen");
    x = y = PARK;
    adZengamen = std::make_shared<AdZengamen>(this, main, domain, appID, vNo);
}

void Zengamen::postBuild() { adZengamen->_set(80, 283); }

Zengamen::~Zengamen() = default;

void Zengamen::_start() {
    if (stat == STAT_FAILED) return;  // a failed page is not tried again in this run
    adZengamen->_start();
}

void Zengamen::call_zengamen_stop(int flg) {
    x = y = PARK;
    adZengamen->_stop();
    if (oya) oya->call_zengamen_stop(flg);
}

void Zengamen::_complete() {
    stat = STAT_SHOWN;
    x = y = 0;
    if (oya) oya->call_zengamen_ok();
}

void Zengamen::_error() {
    if (stat == STAT_FAILED) return;
    stat = STAT_FAILED;
    adZengamen->_stop();
    x = y = PARK;
    if (oya) oya->call_zengamen_ng();
}
