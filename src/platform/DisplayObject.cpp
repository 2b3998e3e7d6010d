/*
 * Gives display objects their place in the tree, their transforms and their events. Matrices are
 * worked out on each call by walking up the parents, and bounds and coordinate conversion build on
 * them. Ordinary listeners sit in handlers_ and run through dispatchEvent(), from the target up to
 * the root. Per-tick listeners run from the runtime's list instead, and are recorded here so that
 * they can be found and removed.
 */
#include "platform/DisplayObject.h"

#include <cmath>

#include "platform/DisplayObjectContainer.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"

namespace rt {

namespace {
// One counter serves all objects. The runtime numbers frame listeners itself, so removal matches
// the type as well as the id.
ListenerId nextHandlerId() {
    static ListenerId next = 1;
    return next++;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The runtime's callbacks hold a raw `this`, so they must go before the object does. The
    // object may also outlive the runtime.
    if (!frameListeners_.empty() && Runtime::exists())
        for (ListenerId id : frameListeners_) Runtime::get().removeFrameListener(id);
}

double DisplayObject::rotation() const { return rotation_; }

void DisplayObject::setRotation(double deg) {
    // Kept in (-180, 180] so that reads match what was set modulo a full turn.
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 270 becomes
    // -90, -190 becomes 170.
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    // Snap values that only differ from a whole degree by rounding noise.
    double whole = std::round(r);
    if (std::fabs(r - whole) < 1e-9) r = whole;
    // Snapping can land on -180 again, as from -179.9999999999, which is outside the range kept.
    if (r == -180.0) r = 180.0;
    rotation_ = r;
}

Matrix DisplayObject::localMatrix() const {
    return Matrix::fromTransform(x, y, rotation_, scaleX, scaleY);
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = localMatrix();
    // Parents multiply from the left, so a point passes through the object's own transform first
    // and the root's last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return globalMatrix().apply(p); }

Point DisplayObject::globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

Rect DisplayObject::localBounds() const { return {}; }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace = globalMatrix();
    // Without a `space` the result is in the root's coordinates.
    if (space) toSpace = space->globalMatrix().inverted() * toSpace;
    return toSpace.mapRect(localBounds());
}

double DisplayObject::width() const { return localMatrix().mapRect(localBounds()).width; }

double DisplayObject::height() const { return localMatrix().mapRect(localBounds()).height; }

void DisplayObject::setWidth(double w) {
    // Like an editor's width field: rescale so the drawn width matches, keeping rotation.
    Rect b = localBounds();
    // Nothing to scale, and dividing by the width would fail.
    if (b.width <= 0) return;
    double cur = width();
    // A scale of 0 cannot be multiplied back up, so it is set from the unscaled width.
    if (cur <= 0) {
        scaleX = w / b.width;
        return;
    }
    // For an unrotated object 50 wide at scale 2, asking for 150 multiplies by 150/100 and gives
    // 3.
    scaleX *= w / cur;
}

void DisplayObject::setHeight(double h) {
    Rect b = localBounds();
    if (b.height <= 0) return;
    double cur = height();
    if (cur <= 0) {
        scaleY = h / b.height;
        return;
    }
    scaleY *= h / cur;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* d = this;
    while (d->parent_) d = d->parent_;
    // The kind check makes the static_cast valid; a tree not rooted in a stage gives null.
    return d->kind_ == Kind::STAGE ? const_cast<Stage*>(static_cast<const Stage*>(d)) : nullptr;
}

bool DisplayObject::hitTestPoint(double, double) const { return false; }

ListenerId DisplayObject::addEventListener(const std::string& type, Listener fn) {
    if (type == Event::ENTER_FRAME) {
        // Per-tick listeners live in the runtime's ordered list so they run whether or
        // not the object is on the display.
        ListenerId id = Runtime::get().addFrameListener([this, fn]() {
            Event e(Event::ENTER_FRAME);
            e.target = this;
            e.currentTarget = this;
            fn(e);
        });
        frameListeners_.push_back(id);
        // The null function lets hasEventListener() see the entry while runHandlers() skips it, so
        // the listener does not run twice.
        handlers_.push_back({type, id, nullptr});
        return id;
    }
    ListenerId id = nextHandlerId();
    handlers_.push_back({type, id, std::move(fn)});
    return id;
}

void DisplayObject::removeEventListener(const std::string& type, ListenerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->id == id && it->type == type) {
            handlers_.erase(it);
            break;
        }
    }
    if (type == Event::ENTER_FRAME) {
        for (auto it = frameListeners_.begin(); it != frameListeners_.end(); ++it) {
            if (*it == id) {
                frameListeners_.erase(it);
                if (Runtime::exists()) Runtime::get().removeFrameListener(id);
                break;
            }
        }
    }
}

void DisplayObject::removeAllEventListeners(const std::string& type) {
    // Ids are gathered first because removal erases from the vector being searched.
    std::vector<ListenerId> ids;
    for (auto& h : handlers_)
        if (h.type == type) ids.push_back(h.id);
    for (ListenerId id : ids) removeEventListener(type, id);
}

bool DisplayObject::hasEventListener(const std::string& type) const {
    for (auto& h : handlers_)
        if (h.type == type) return true;
    return false;
}

void DisplayObject::runHandlers(Event& e) {
    // Copy first: a handler may add or remove handlers, or drop this object's parent.
    std::vector<std::pair<ListenerId, Listener>> todo;
    for (auto& h : handlers_)
        if (h.type == e.type && h.fn) todo.push_back({h.id, h.fn});
    for (auto& [id, fn] : todo) {
        // A handler removed by an earlier one in this round is skipped; one added now waits for
        // the next event.
        bool still = false;
        for (auto& h : handlers_)
            if (h.id == id) still = true;
        if (!still) continue;
        e.currentTarget = this;
        fn(e);
    }
}

void DisplayObject::dispatchEvent(Event& e) {
    if (!e.target) e.target = this;
    // Keep the chain alive while handlers run (a handler may remove objects).
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* d = this; d; d = d->parent_) {
        try {
            chain.push_back(d->shared_from_this());
        } catch (const std::bad_weak_ptr&) {
            // An object not owned by a shared_ptr gets a pointer without ownership, so its owner
            // must keep it alive during the dispatch.
            chain.push_back(std::shared_ptr<DisplayObject>(std::shared_ptr<DisplayObject>(), d));
        }
        if (!e.bubbles) break;
    }
    for (auto& d : chain) {
        if (auto* me = dynamic_cast<MouseEvent*>(&e)) {
            // Recomputed for each object, so handlers read the mouse position in currentTarget's
            // own coordinates.
            Point l = d->globalToLocal({me->stageX, me->stageY});
            me->localX = l.x;
            me->localY = l.y;
        }
        d->runHandlers(e);
        // Checked between objects, so the remaining handlers of the same object still run.
        if (e.propagationStopped) break;
    }
}

}  // namespace rt
