#pragma once
// The demo player of the title board and the select screen's walker.
#include "game/noGameMoveAI.h"

class noGamePlayer : public noGameMoveAI {
  public:
    noGamePlayer();
};
