#include "game/TitleScene.h"

TitleScene::TitleScene() : rt::MovieClip() {}
TitleScene::~TitleScene() = default;
