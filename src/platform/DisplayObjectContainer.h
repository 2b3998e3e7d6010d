#pragma once
#include <functional>

#include "platform/DisplayObject.h"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer() { kind_ = Kind::CONTAINER; }
    /// Whether pointer events may target this object's children; when false, a hit on
    /// a child targets this container instead.
    bool mouseChildren = true;

    /// Adds on top (removing from a previous parent first). Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    /// Removes the child if it is one; returns it (nullptr if it was not a child).
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;  ///< -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    /// First child with this name (direct children only).
    DisplayObjectPtr getChildByName(const std::string& n) const;
    /// Named child cast to a type; nullptr if absent or of another type.
    template <class T>
    std::shared_ptr<T> child(const std::string& n) const {
        return std::dynamic_pointer_cast<T>(getChildByName(n));
    }
    bool contains(const DisplayObject* d) const;  ///< d is this or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rect localBounds() const override;
    bool hitTestPoint(double stageX, double stageY) const override;
    std::string className() const override { return "DisplayObjectContainer"; }

    /// Counts every time a container was added to, removed from or moved among any
    /// container's children: cached lists of the tree's containers stay valid while it stands.
    static uint64_t treeRevision() { return revision_; }

  protected:
    std::vector<DisplayObjectPtr> children_;

  private:
    static inline uint64_t revision_ = 0;
    static void treeChanged(const DisplayObject& moved);
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace rt
