#pragma once
// The demo enemy of the title board: it walks but never chases and has no death look.
#include "game/noGameMoveAI.h"

class noGameOni : public noGameMoveAI {
  public:
    noGameOni();
};
