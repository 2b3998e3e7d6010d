/*
 * Keeps the tap registrations, one MyClick for each live object, in clickArr. Adding a listener or
 * a key creates the entry when there is none, while setClickFlg and setDefaultMeido only change an
 * existing one. Removal takes an entry out of the list before detaching it, and tint gives the
 * entries their pressed and resting look.
 */
#include "system/MyClickManager.h"

#include <algorithm>

#include "platform/DisplayObjectContainer.h"
#include "system/MyClick.h"

MyClickManager::MyClickManager(double press) : pressMeido(press) {}
MyClickManager::~MyClickManager() = default;

MyClick* MyClickManager::find(rt::DisplayObject* obj) const {
    for (const auto& c : clickArr)
        if (c->obj == obj && c->alive()) return c.get();
    return nullptr;
}

MyClick& MyClickManager::findOrAdd(rt::DisplayObject* obj) {
    if (MyClick* c = find(obj)) return *c;
    clickArr.push_back(std::make_shared<MyClick>(obj));
    // The reference stays good when the vector grows, since the entry itself lives behind a
    // shared_ptr.
    return *clickArr.back();
}

void MyClickManager::addEventListener(rt::DisplayObject* obj, rt::Listener handler) {
    if (!obj) return;
    // For an object already registered this replaces handler and tap kind but keeps its key,
    // clickFlg and resting lightness.
    findOrAdd(obj).set(MyClick::TAP_RELEASE, std::move(handler), pressMeido);
}

void MyClickManager::addEventListenerDown(rt::DisplayObject* obj, rt::Listener handler) {
    if (!obj) return;
    findOrAdd(obj).set(MyClick::TAP_PRESS, std::move(handler), pressMeido);
}

void MyClickManager::setKey(rt::DisplayObject* obj, int key) {
    if (!obj) return;
    // A key alone makes an entry of kind TAP_NONE, which sends no taps until a listener is added.
    findOrAdd(obj).key = key;
}

int MyClickManager::getKey(const rt::Event& e) const {
    MyClick* c = find(e.target);
    // 0 also stands for an unregistered target, so a key of 0 cannot be told from none.
    return c ? c->key : 0;
}

void MyClickManager::setClickFlg(rt::DisplayObject* obj, bool flg) {
    if (MyClick* c = find(obj)) c->clickFlg = flg;
}

void MyClickManager::setDefaultMeido(rt::DisplayObject* obj, double meido) {
    if (MyClick* c = find(obj)) {
        c->defaultMeido = meido;
        if (c->alive()) tint(*obj, meido);
    }
}

void MyClickManager::removeEventListener(rt::DisplayObject* obj) {
    auto it = std::find_if(
        clickArr.begin(), clickArr.end(),
        [obj](const std::shared_ptr<MyClick>& c) { return c->obj == obj && c->alive(); });
    if (it == clickArr.end()) return;
    std::shared_ptr<MyClick> gone = *it;  // destroyed after the list is consistent
    clickArr.erase(it);
    gone->detach();
}

void MyClickManager::removeEventListenerAll(rt::DisplayObject* scene) {
    std::vector<std::shared_ptr<MyClick>> gone;
    for (auto it = clickArr.begin(); it != clickArr.end();) {
        bool inside = false;
        MyClick& c = **it;
        // The walk starts at the parent, so a registration on the scene itself stays. A null scene
        // matches nothing, and only dropped objects are cleared out.
        if (c.alive())
            for (rt::DisplayObject* p = c.obj->parent(); p; p = p->parent())
                if (p == scene) {
                    inside = true;
                    break;
                }
        // A registration whose object was dropped can never fire again: drop it too.
        if (inside || !c.alive()) {
            gone.push_back(*it);
            it = clickArr.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : gone) c->detach();
}

bool MyClickManager::hitCheck(rt::DisplayObject* obj) const { return find(obj) != nullptr; }

void MyClickManager::tint(rt::DisplayObject& obj, double l) {
    if (obj.alpha == 0) return;  // invisible press surfaces keep their transform
    rt::ColorTransform& ct = obj.colorTransform;
    // A negative l darkens: -0.25 scales by 0.75 and turns 200 into 150. A positive l moves
    // towards white: 0.25 scales by 0.75 and adds 63.75, giving 213.75. 0 restores the plain
    // colours, and l is expected between -1 and 1.
    const double mul = l < 0 ? 1 + l : 1 - l;
    const double off = l < 0 ? 0 : 255 * l;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = mul;
    ct.redOffset = ct.greenOffset = ct.blueOffset = off;
}
