#include "game/SelectScene.h"

SelectScene::SelectScene() : rt::MovieClip() {}
SelectScene::~SelectScene() = default;
