#pragma once
// The title screen: logo, buttons and a small playable demo board.
#include "platform/MovieClip.h"

class TitleScene : public rt::MovieClip {
public:
    TitleScene();
    ~TitleScene() override;
};
