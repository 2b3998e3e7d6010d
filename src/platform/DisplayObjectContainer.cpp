/*
 * Edits a container's ordered list of children and keeps each child's plain parent pointer in step
 * with it. Adding, removing and reordering end in treeChanged, which raises a count shared by all
 * containers so that cached container lists can tell they are stale. Lookups, bounds and hit tests
 * only walk the list, recursing through the children's own virtual methods.
 */
#include "platform/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace rt {

void DisplayObjectContainer::treeChanged(const DisplayObject& moved) {
    // Leaves (shapes, bitmaps, texts), which timelines swap every frame, move no container.
    if (!moved.isContainer()) return;
    ++revision_;
    // A tree can also change while no runtime exists; the count above still goes up then.
    if (Runtime::exists()) Runtime::get().treeChanged();
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(child, -1);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child;
    // Leaving the old parent comes before the count is taken, since that parent may be this one.
    // With children A, B, C, addChildAt(A, 3) first leaves two, so 3 is cut to 2 and A lands on
    // top.
    if (child->parent_) child->parent_->removeChild(child.get());
    int n = numChildren();
    if (index < 0 || index > n) index = n;
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    treeChanged(*child);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Holds a reference across the erase, which may drop the last other one.
    DisplayObjectPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    treeChanged(*keep);
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[index].get());
}

void DisplayObjectContainer::removeChildren() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        c->parent_ = nullptr;
        treeChanged(*c);
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    DisplayObjectPtr keep = children_[cur];
    children_.erase(children_.begin() + cur);
    // Clamped after the erase, so the highest index is the last slot: of three children, index 9
    // becomes 2.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    treeChanged(*keep);
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* d) const {
    for (const DisplayObject* p = d; p; p = p->parent()) {
        if (p == this) return true;
    }
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r;
    for (auto& c : children_) r = r.united(c->localMatrix().mapRect(c->localBounds()));
    return r;
}

bool DisplayObjectContainer::hitTestPoint(double stageX, double stageY) const {
    // A hidden child is skipped with its whole subtree, though localBounds still counts it.
    for (auto& c : children_)
        if (c->visible && c->hitTestPoint(stageX, stageY)) return true;
    return false;
}

}  // namespace rt
