#pragma once
// The first-play tutorial: darkens the board, shows the intro messages that the player taps
// through, highlights the two top-left panels, and after the stage ends shows a death message
// with a retry button or two clear messages before the result. The scene steps it.
#include "platform/Geom.h"
#include "platform/MovieClip.h"

class Main;
class SlideScene;

class TutorialPop : public rt::MovieClip {
  public:
    static constexpr int anten_max = 10;  ///< darkest frame of the darkening layer
    static constexpr int anten_min = 2;   ///< frame the layer lightens back to
    static constexpr int moji_max = 4;    ///< last intro message
    static constexpr int moji_max2 = 7;   ///< last clear message
    static constexpr int dead_moji = 3;   ///< first message of a retry after a death
    static constexpr int clear_moji = 5;  ///< set by the scene at the clear
    // Rest frames of the message clip.
    static constexpr int MOJI_START = 2;      ///< at rest before the first message
    static constexpr int MOJI_NEXT = 3;       ///< brings in a later message
    static constexpr int MOJI_IN = 10;        ///< a message fully in
    static constexpr int MOJI_OUT_FROM = 11;  ///< takes the message out
    static constexpr int MOJI_OUT = 20;       ///< the message has gone out

    /// shinkou_flg values.
    enum Shinkou : int {
        SHINKOU_DARKEN = 0,   ///< darkening
        SHINKOU_INTRO = 1,    ///< intro messages
        SHINKOU_PLAY = 2,     ///< tutorial play and the end messages
        SHINKOU_DEAD = 3,     ///< death message shown; only retry leads on
        SHINKOU_LIGHTEN = 4,  ///< lightening after the clear messages
    };

    TutorialPop();
    ~TutorialPop() override;

    int shinkou_flg = SHINKOU_DARKEN;  ///< see Shinkou
    rt::Point light1Pos, light2Pos;    ///< stage positions of the two highlights
    Main* main = nullptr;
    SlideScene* scene = nullptr;

    void _start();
    void _play_loop();
    void _remove();
    /// Press on the darkening layer: a message at rest goes out.
    void _next_message();
    void _retry_btn();

  private:
    rt::MovieClip* clip(const char* n) const;
    rt::MovieClip* mojiIn() const;
    void showLights(bool on);
    void dropTaps();
};
