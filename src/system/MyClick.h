#pragma once
// One registration of MyClickManager: the pointer handling of one display object.
#include <memory>
#include <string>

#include "platform/DisplayObject.h"
#include "platform/Event.h"

class MyClick {
  public:
    /// tapKind values.
    enum TapKind : int {
        TAP_NONE = 0,
        TAP_RELEASE = 1,  ///< "MY_CLICK" when lifted over the object after pressing it
        TAP_PRESS = 2,    ///< "MY_DOWN" at once on the press
    };

    explicit MyClick(rt::DisplayObject* obj);
    ~MyClick();

    rt::DisplayObject* obj = nullptr;
    int key = 0;
    bool clickFlg = true;     ///< taps enabled
    int downFlg = 0;          ///< 1 between an accepted press and its release or roll-out
    double pushMeido = 0;     ///< lightness while pressed
    double defaultMeido = 0;  ///< resting lightness
    int tapKind = TAP_NONE;   ///< see TapKind
    rt::Listener handler;

    /// Sets the tap kind and handler (listening to the object's pointer events).
    void set(int kind, rt::Listener h, double pressMeido);
    /// Stops listening; the registration is then inert.
    void detach();
    /// Whether the object still exists (false once a shared-owned object was dropped).
    bool alive() const;

    void onDown(rt::Event& e);
    void onUp(rt::Event& e);
    void onRollOut(rt::Event& e);

  private:
    void dispatchTap(const char* type, const rt::Event& from);
    std::weak_ptr<rt::DisplayObject> weak_;
    const char* handlerType_ = nullptr;
    rt::ListenerId handlerId_ = 0;
    bool owned_ = false;  ///< obj was shared-owned at registration (weak_ is meaningful)
    rt::ListenerId downId_ = 0, upId_ = 0, outId_ = 0;
};
