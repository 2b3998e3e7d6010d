#pragma once
// The stage data model: the parsed stage sheets, target times and rank words, the current
// board's size, scale and look, and the player's running totals.
#include <string>
#include <vector>

#include "common/MyUtil.h"

class Main;

class Pro {
  public:
    /// red_level_flg values.
    enum RedLevel : int {
        RED_OFF = 0,  ///< normal look
        RED_ON = 7,   ///< red look of boards of 30 panels or more
    };
    /// stageNewRecord values.
    enum NewRecord : int {
        RECORD_NONE = 0,   ///< nothing
        RECORD_NEW = 1,    ///< new best time in this run
        RECORD_SHOWN = 2,  ///< its mark was shown
    };
    static constexpr int RED_PANELS = 30;  ///< boards of this many panels take the red look

    /// Parses the editor texts (children of main named gim1..gim54, title_game,
    /// jouken_stage_time, clearMongon_text; each removed once read) and counts the totals.
    explicit Pro(Main* main);

    Main* main = nullptr;
    static constexpr int stageMax = 55;       ///< one past the last stage number
    static constexpr int kaiten_kakudo = 15;  ///< degrees a panel turns per frame
    int nextStage = 1;                        ///< stage to play, 1..54
    std::vector<StageSheet> stageArr;         ///< 55 slots, slot 0 empty
    StageSheet* gimArr = nullptr;             ///< the current stage's sheet: its stageArr entry
    StageSheet titleArr;                      ///< the title demo board's sheet
    TextList jouken_byou;                     ///< target seconds per stage, 1..54
    TextList clearMongon;                     ///< rank word per bar count, 1..5
    int panelMaxX = 1, panelMaxY = 1;         ///< panels across and down
    double playScale = 0;                     ///< display scale of the current board
    int red_level_flg = RED_OFF;              ///< see RedLevel
    int clearStageCnt = 0;                    ///< cleared stages
    int hikariCnt = 0;                        ///< bar total, 0..270
    int unlock_nextFlg = 0;                   ///< highest level whose unlock was announced
    std::vector<int> stageNewRecord;          ///< 55 slots, see NewRecord

    /// Loads the sheet of nextStage and derives the board size, scale and look.
    void playStageLoad();
    /// Board size and scale of the title demo board.
    void titleStageLoad();

    /// Board size of a sheet: columns from the values of line 1, rows from the line count.
    static int boardColumns(const StageSheet& sheet);
    static int boardRows(const StageSheet& sheet);
    /// Display scale of a board of x by y panels.
    static double scaleFor(int x, int y);
    /// Rank bars (1..5) of t seconds against a target of T seconds.
    static int rankBars(int t, int T);
    /// Target seconds of a stage (0 when unknown).
    int targetTime(int stage) const;
};
