/*
 * Turns raw pointer events on one display object into a tap and tints the object while it is held.
 * A press sets downFlg, and a release or roll-out clears it, so sliding off cancels a release tap.
 * set puts the caller's handler on the object as a listener, and dispatchTap reaches it by sending
 * the tap event to that object.
 */
#include "system/MyClick.h"

#include "system/MyClickManager.h"

MyClick::MyClick(rt::DisplayObject* o) : obj(o) {
    // An object without a shared owner gives an empty weak pointer. owned_ records this, so that
    // alive() does not take such an object for a dropped one.
    weak_ = obj->weak_from_this();
    owned_ = !weak_.expired();
    downId_ = obj->addEventListener(rt::Event::MOUSE_DOWN, [this](rt::Event& e) { onDown(e); });
    upId_ = obj->addEventListener(rt::Event::MOUSE_UP, [this](rt::Event& e) { onUp(e); });
    outId_ = obj->addEventListener(rt::Event::ROLL_OUT, [this](rt::Event& e) { onRollOut(e); });
}

MyClick::~MyClick() { detach(); }

// Without a shared owner only the pointer can be tested, so such an object must be detached before
// it is destroyed.
bool MyClick::alive() const { return obj && (!owned_ || !weak_.expired()); }

void MyClick::detach() {
    // A dropped object must not be touched. A second call finds obj null and removes nothing, so
    // the destructor may follow an earlier detach.
    if (alive()) {
        obj->removeEventListener(rt::Event::MOUSE_DOWN, downId_);
        obj->removeEventListener(rt::Event::MOUSE_UP, upId_);
        obj->removeEventListener(rt::Event::ROLL_OUT, outId_);
        if (handlerId_) obj->removeEventListener(handlerType_, handlerId_);
    }
    downId_ = upId_ = outId_ = handlerId_ = 0;
    obj = nullptr;
}

void MyClick::set(int kind, rt::Listener h, double pressMeido) {
    if (!alive()) return;
    // Uses the old handlerType_, so it has to run before that is replaced.
    if (handlerId_) obj->removeEventListener(handlerType_, handlerId_);
    tapKind = kind;
    handler = std::move(h);
    pushMeido = pressMeido;
    handlerType_ = kind == TAP_PRESS ? MyClickManager::MY_DOWN : MyClickManager::MY_CLICK;
    handlerId_ = obj->addEventListener(handlerType_, handler);
}

void MyClick::dispatchTap(const char* type, const rt::Event& from) {
    rt::MouseEvent tap(type, true);
    if (auto* me = dynamic_cast<const rt::MouseEvent*>(&from)) {
        tap.stageX = me->stageX;
        tap.stageY = me->stageY;
        rt::Point local = obj->globalToLocal({me->stageX, me->stageY});
        tap.localX = local.x;
        tap.localY = local.y;
    }
    tap.target = obj;
    // Hold the object: the handler may leave the scene and drop this registration.
    std::shared_ptr<rt::DisplayObject> hold = weak_.lock();
    rt::DisplayObject* target = obj;
    target->dispatchEvent(tap);  // this registration may be gone after this line
}

void MyClick::onDown(rt::Event& e) {
    if (!clickFlg || !alive()) return;
    downFlg = 1;
    MyClickManager::tint(*obj, pushMeido);
    // Sent last, because the handler may destroy this registration and no member can be read
    // afterwards.
    if (tapKind == TAP_PRESS) dispatchTap(MyClickManager::MY_DOWN, e);
}

void MyClick::onUp(rt::Event& e) {
    if (downFlg == 0 || !alive()) return;
    downFlg = 0;
    MyClickManager::tint(*obj, defaultMeido);
    // clickFlg is tested again here: disabling taps during a press still restores the lightness
    // but sends no tap.
    if (tapKind == TAP_RELEASE && clickFlg) dispatchTap(MyClickManager::MY_CLICK, e);
}

void MyClick::onRollOut(rt::Event&) {
    if (downFlg == 0 || !alive()) return;
    downFlg = 0;
    MyClickManager::tint(*obj, defaultMeido);
}
