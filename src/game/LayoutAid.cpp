#include "game/LayoutAid.h"

#include "platform/DisplayObjectContainer.h"
#include "platform/Library.h"
#include "platform/Runtime.h"

LayoutAid::LayoutAid(const std::string& symbolName, int step_)
    : rt::MovieClip(symbolName), step(step_) {
    setClassName("LayoutAid");
    addFrameScript(1, [this] { firstFrame(); });
    firstFrame();  // frame 1 was entered before the script existed
}

LayoutAid::~LayoutAid() = default;

void LayoutAid::bindSymbols(rt::Library& lib) {
    const struct {
        const char* symbol;
        int step;
    } binds[] = {{AREA_SYMBOL, STEP_INVISIBLE_AREA},
                 {NOTE_SYMBOL, STEP_REMOVE},
                 {GUIDE_SYMBOL, STEP_HIDE_AND_REMOVE}};
    for (const auto& b : binds) {
        if (lib.hasClass(b.symbol)) continue;
        const std::string symbol = b.symbol;
        const int s = b.step;
        lib.registerClass(symbol, [symbol, s] { return std::make_shared<LayoutAid>(symbol, s); });
    }
}

void LayoutAid::firstFrame() {
    if (parent()) {
        doStep();
        return;
    }
    // A timeline makes a child, then sets its placement and adds it: the step waits until
    // then (between ticks), so the placement's opacity and visibility do not undo it.
    rt::Runtime::get().post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) doStep();
    });
}

void LayoutAid::doStep() {
    if (step == STEP_INVISIBLE_AREA) {
        alpha = 0;  // still hit by presses: only a hidden object lets them through
        return;
    }
    if (step == STEP_HIDE_AND_REMOVE) visible = false;
    if (auto* p = parent()) {
        auto keep = self();  // the parent may hold the last reference
        p->removeChild(this);
    }
}
