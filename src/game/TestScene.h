#pragma once
// The developer scene (placeholder until the developer tools land): an empty screen that is
// registered with the scene controller and reached from no other screen.
#include <memory>

#include "platform/MovieClip.h"
#include "system/IFScene.h"

class TestScene : public rt::MovieClip, public IFScene {
  public:
    TestScene();
    static const SceneClass& sceneClass();

    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};
