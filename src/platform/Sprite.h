/*
 * Names a plain display container that adds no state of its own.
 */
#pragma once
#include "platform/DisplayObjectContainer.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
  public:
    std::string className() const override { return "Sprite"; }
};

}  // namespace rt
