/*
 * Frame scripts place, show and remove the cover; once parked, it stays stopped until something
 * else moves its playhead.
 */
#include "game/Loading.h"

#include "platform/DisplayObjectContainer.h"

Loading::Loading() : rt::MovieClip("Loading") {
    setClassName("Loading");
    addFrameScript(1, [this] { park(); });
    // Undoes park(), which left it hidden at PARK_X.
    addFrameScript(FRAME_START, [this] {
        visible = true;
        x = 320;
        y = 480;
    });
    addFrameScript(FRAME_END, [this] {
        stop();
        if (auto* p = parent()) p->removeChild(this);
    });
    park();  // frame 1 was entered before the scripts existed
}

void Loading::park() {
    stop();
    visible = false;
    x = PARK_X;
}
