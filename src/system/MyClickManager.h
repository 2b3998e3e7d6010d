#pragma once
// Taps on registered display objects: on release ("MY_CLICK") or on press ("MY_DOWN"),
// with an enable flag, an integer key, a resting lightness and a press lightness each.
#include <memory>
#include <vector>

#include "platform/DisplayObject.h"
#include "platform/Event.h"

class MyClick;

class MyClickManager {
  public:
    static constexpr const char* MY_CLICK = "MY_CLICK";  ///< tap on release
    static constexpr const char* MY_DOWN = "MY_DOWN";    ///< tap on press

    /// pressMeido: lightness while pressed (-0.3 darkens to 70 percent).
    explicit MyClickManager(double pressMeido = 0);
    ~MyClickManager();

    /// Registers obj if new; handler receives its taps on release.
    void addEventListener(rt::DisplayObject* obj, rt::Listener handler);
    /// Registers obj if new; handler receives its taps on press.
    void addEventListenerDown(rt::DisplayObject* obj, rt::Listener handler);
    void setKey(rt::DisplayObject* obj, int key);
    /// Key of the registration whose object is the event's target; 0 if none.
    int getKey(const rt::Event& e) const;
    void setClickFlg(rt::DisplayObject* obj, bool flg);
    /// Resting lightness (-0.6 disabled look, 0 normal); tints at once.
    void setDefaultMeido(rt::DisplayObject* obj, double meido);
    void removeEventListener(rt::DisplayObject* obj);
    /// Removes every registration whose object lies inside scene.
    void removeEventListenerAll(rt::DisplayObject* scene);
    bool hitCheck(rt::DisplayObject* obj) const;

    /// Tints obj with lightness l (below 0 darker, above 0 toward white); alpha-0 objects stay.
    static void tint(rt::DisplayObject& obj, double l);

    double pressMeido = 0;
    std::vector<std::shared_ptr<MyClick>> clickArr;  ///< in order of registration

  private:
    MyClick* find(rt::DisplayObject* obj) const;
    MyClick& findOrAdd(rt::DisplayObject* obj);
};
