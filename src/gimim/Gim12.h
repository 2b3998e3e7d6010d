#pragma once
// The enemy: walks, chases the player along its panel row, dies and comes back out of
// its respawn hole. Its own clip is its look clip; it walks by pictures "O1".."O3".
#include "game/MoveAI.h"

class Gim12 : public MoveAI {
  public:
    Gim12();
};
