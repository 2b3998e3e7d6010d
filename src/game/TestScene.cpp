#include "game/TestScene.h"

TestScene::TestScene() { setClassName("TestScene"); }

const SceneClass& TestScene::sceneClass() {
    static const SceneClass c{"TestScene", [] { return std::make_shared<TestScene>(); }};
    return c;
}
