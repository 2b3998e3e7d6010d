#pragma once
// Base of the display tree. Objects are held by shared_ptr; a parent owns its children,
// a child knows its parent by a plain pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Geom.h"

namespace rt {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    /// What the object is at the platform's level, for walks of the whole tree that run every
    /// tick (a tag read costs nothing; a dynamic_cast compares type names).
    enum class Kind : uint8_t { OBJECT, CONTAINER, CLIP, STAGE, SHAPE, BITMAP, TEXT };

  protected:
    // First, beside the object's start: the walks of the tree every tick read only these.
    DisplayObjectContainer* parent_ = nullptr;
    Kind kind_ = Kind::OBJECT;  ///< set by each platform class's constructor
    double rotation_ = 0;
    /// What the renderer numbered renderOwner_ (0: none) keeps of this object, found without
    /// a look-up; only that renderer reads it, and it checks that the memo is still this one's.
    mutable uint64_t renderOwner_ = 0;
    mutable void* renderMemo_ = nullptr;
    friend class RendererScene;

  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Transform, in the parent's coordinates (design pixels, degrees clockwise).
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    // Beside the transform: the renderer reads them for every object of every frame.
    ColorTransform colorTransform;
    std::string name;
    /// Whether this object itself can be the target of pointer events.
    bool mouseEnabled = true;

    /// Rotation in degrees, read back in (-180, 180]: 270 reads -90, 360 reads 0.
    double rotation() const;
    void setRotation(double deg);

    /// Bounds of this object with all its children (hidden ones included) in the
    /// parent's coordinates.
    double width() const;
    double height() const;
    /// Sets the scale so that the drawn width (height) becomes w (h).
    void setWidth(double w);
    void setHeight(double h);
    /// Bounds in this object's own coordinates (children included).
    virtual Rect localBounds() const;
    /// Bounds in the space of `space` (nullptr: the stage).
    Rect getBounds(const DisplayObject* space) const;

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;  ///< the stage if this object is on the display, else nullptr
    Matrix localMatrix() const;
    Matrix globalMatrix() const;  ///< to stage coordinates
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    /// Whether this object (a stage point) covers the point, by its drawn shapes.
    virtual bool hitTestPoint(double stageX, double stageY) const;

    Kind kind() const { return kind_; }
    /// A DisplayObjectContainer (a sprite, clip or the stage).
    bool isContainer() const {
        return kind_ == Kind::CONTAINER || kind_ == Kind::CLIP || kind_ == Kind::STAGE;
    }

    /// Class name for lookups by name ("MovieClip", a symbol name, or a game class).
    virtual std::string className() const { return "DisplayObject"; }

    // Events. ENTER_FRAME listeners go to the runtime's ordered per-tick list and run
    // whether or not the object is on the display.
    ListenerId addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, ListenerId id);
    void removeAllEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;
    /// Runs this object's handlers, then (when the event bubbles) each parent's.
    void dispatchEvent(Event& e);

    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

  protected:
    friend class DisplayObjectContainer;

  private:
    struct Handler {
        std::string type;
        ListenerId id;
        Listener fn;
    };
    std::vector<Handler> handlers_;
    std::vector<ListenerId> frameListeners_;
    void runHandlers(Event& e);
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
