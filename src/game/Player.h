#pragma once
// The player character: one look clip per poison level (frames 1..4 of its own clip).
#include "game/MoveAI.h"

class Player : public MoveAI {
  public:
    Player();
    void player_gameOver() override;
    /// One frame of play, then the poison step. Only gameStat is used.
    void play_loop(int gameStat = 0, int targetPanelY = -1, double targetPosX = -1) override;

  private:
    /// Shows the look of poison frame f (level + 1) and points `_in` at it.
    void setPoisonFrame(int f);
};
