#pragma once
// The demo player of the title board and the select screen's walker.
#include "game/noGameMoveAI.h"
#include "platform/Geom.h"

class noGamePlayer : public noGameMoveAI {
  public:
    noGamePlayer();
    /// Draws the look shifted, where needed, so that the walker's drawn size stays in `area`
    /// (the parent's units): the card spiral swings it out past the screen's edge by a
    /// card near it, its look stays in sight. The position and size are left alone.
    void keepLookInside(const rt::Rect& area);
};
