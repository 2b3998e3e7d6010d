#pragma once
// The player character: one look clip per poison level (frames 1..4 of its own clip).
#include "game/MoveAI.h"
#include "platform/Geom.h"

class Player : public MoveAI {
  public:
    Player();
    void player_gameOver() override;
    /// One frame of play, then the poison step. Only gameStat is used.
    void play_loop(int gameStat = 0, int targetPanelY = -1, double targetPosX = -1) override;
    /// Draws the look shifted, where needed, so that the 28 x 28 box it stands for stays in
    /// `area` (the parent's units): the goal spiral swings the player's position out past
    /// the board's frame, its look stays on the board. The position is left alone.
    void keepLookInside(const rt::Rect& area);

  private:
    /// Shows the look of poison frame f (level + 1) and points `_in` at it.
    void setPoisonFrame(int f);
};
