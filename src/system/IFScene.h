#pragma once
// The scene protocol. Every screen is a display clip that also implements IFScene and is
// registered with the SceneController through its SceneClass record.
//
// A scene class derives from rt::MovieClip (its art) and from IFScene (the protocol):
//
//   class SlideScene : public rt::MovieClip, public IFScene {
//   public:
//       static const SceneClass& sceneClass();  // one record per class, compared by identity
//       ...
//   };
//   const SceneClass& SlideScene::sceneClass() {
//       static const SceneClass c{"SlideScene", [] { return std::make_shared<SlideScene>(); }};
//       return c;
//   }
#include <functional>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

class IFScene {
  public:
    virtual ~IFScene() = default;
    /// The scene is revealed: start the per-frame handler, taps, music and ads.
    virtual void _start() = 0;
    /// One frame of the scene; called by the scene's own per-frame handler only.
    virtual void play_loop() = 0;
    /// A switch away from the scene began: drop the frame handler, taps, ads and music.
    virtual void _remove() = 0;
    /// The cover hides the screen; the scene is about to leave the display.
    virtual void _delete() = 0;
    /// Covered by a scene pushed onto the stack (state kept).
    virtual void _taiki() = 0;
    /// Revealed again from the stack (instead of _start).
    virtual void _fukki() = 0;
    /// The app went to the background while this scene was started.
    virtual void _chudan() = 0;
    /// The app came back to the scene that got _chudan.
    virtual void _active() = 0;
};

/// A registered scene class: its printed name and how to build one. Records are compared
/// by address (one static record per scene class).
struct SceneClass {
    const char* name;
    std::function<std::shared_ptr<IFScene>()> make;
};

/// The display side of a scene (every scene is a display object); nullptr if it is not one.
std::shared_ptr<rt::DisplayObject> sceneDisplay(const std::shared_ptr<IFScene>& s);
