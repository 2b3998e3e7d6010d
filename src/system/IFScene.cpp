/*
 * Casts a scene across to its display side, sharing ownership; a null scene gives null.
 */
#include "system/IFScene.h"

#include "platform/DisplayObject.h"

std::shared_ptr<rt::DisplayObject> sceneDisplay(const std::shared_ptr<IFScene>& s) {
    return std::dynamic_pointer_cast<rt::DisplayObject>(s);
}
