#pragma once
// The stage-select screen: nine level pages of six stage cards.
#include "platform/MovieClip.h"

class SelectScene : public rt::MovieClip {
public:
    SelectScene();
    ~SelectScene() override;
};
