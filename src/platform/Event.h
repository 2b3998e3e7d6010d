#pragma once
// Events of the display tree. Pointer and custom events travel from their target up
// through its parents (bubbling); handlers are called in the order they were added.
#include <functional>
#include <string>

namespace rt {

class DisplayObject;

struct Event {
    // Event type texts used by the runtime.
    static constexpr const char* ENTER_FRAME = "enterFrame";  ///< once a tick, see Runtime
    static constexpr const char* MOUSE_DOWN = "mouseDown";    ///< pointer pressed
    static constexpr const char* MOUSE_UP = "mouseUp";        ///< pointer released
    static constexpr const char* CLICK = "click";             ///< released over the pressed object
    static constexpr const char* ROLL_OUT = "rollOut";        ///< pointer left the object
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";  ///< wheel turned over the object

    explicit Event(std::string t, bool bub = false) : type(std::move(t)), bubbles(bub) {}
    virtual ~Event() = default;

    std::string type;
    bool bubbles = false;
    DisplayObject* target = nullptr;         ///< where the event was dispatched
    DisplayObject* currentTarget = nullptr;  ///< whose handler runs now
    bool propagationStopped = false;
    void stopPropagation() { propagationStopped = true; }
};

/// A pointer event; positions are in design-stage units and in the current target's space.
struct MouseEvent : Event {
    using Event::Event;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;
    double delta = 0;  ///< wheel notches, positive when turned away from the user (scroll up)
};

using Listener = std::function<void(Event&)>;
using ListenerId = int;  ///< handle returned by addEventListener; 0 is never used

}  // namespace rt
