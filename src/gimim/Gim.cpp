#include "gimim/Gim.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "common/Angle.h"
#include "game/Main.h"
#include "lib/BitmapDataMaster.h"
#include "platform/Runtime.h"

namespace {

constexpr double kDeg = Angle::kDeg;
constexpr double kRad = Angle::kRad;

/// Drawn size as a whole number of pixels; the epsilon keeps 119.9999... at 120.
int measure(double v) { return static_cast<int>(v + 1e-6); }

/// atan2 in degrees, truncated toward zero.
int angleDeg(double dy, double dx) { return static_cast<int>(std::atan2(dy, dx) * kDeg); }

// Sticky pad: clip frames.
constexpr int kStickyIdleFrame = 1;
constexpr int kStickyUsedFrame = 2;
// Extension effect clips rest on this frame.
constexpr int kEffectRestFrame = 16;
/// The goal's box side.
constexpr int kGoalSize = 45;
/// A sticky pad stays this far from the end of its wall (a pole sits right at it).
constexpr int kStickyInset = 4;
/// A cell's side: a jump pad farther than this from its side's middle goes to an end.
constexpr int kCellSide = 30;
/// A respawn hole far off the panel's centre line steps this much toward it (else 1 px).
constexpr int kRespawnNudgeFar = 3;

}  // namespace

Gim::Gim(const std::string& symbolName) : rt::MovieClip(symbolName) {
    stop();
    myWidth = measure(width());
    myHeight = measure(height());
    _Re_size();
}

Gim::~Gim() = default;

void Gim::_Re_size() {
    myWidthHalf = myWidth / 2;
    myWidthQuarter = myWidth / 4;
    myHeightHalf = myHeight / 2;
    myHeightQuarter = myHeight / 4;
}

void Gim::_start_size_change() {
    myWidth = measure(width());
    myHeight = measure(height());
    _Re_size();
}

void Gim::size_change() {
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    std::swap(myWidth, myHeight);
    _Re_size();
}

int Gim::get_ue_kotei() const { return static_cast<int>(y - myHeightHalf); }
int Gim::get_shita_kotei() const { return static_cast<int>(y + myHeightHalf); }
int Gim::get_hidari_kotei() const { return static_cast<int>(x - myWidthHalf); }
int Gim::get_migi_kotei() const { return static_cast<int>(x + myWidthHalf); }

void Gim::_wall_start(const rt::DisplayObject& panel, double rotZ, int mR) {
    if (shurui == KIND_WALL) {
        myWidth = 120;
        myHeight = 4;
    } else if (shurui == KIND_HALF_WALL_A || shurui == KIND_HALF_WALL_B) {
        myWidth = 60;
        myHeight = 4;
    }
    _Re_size();
    initX = static_cast<int>(x);
    initY = static_cast<int>(y);
    startMcRad = angleDeg(y - panel.y, x - panel.x);
    _kaiten(panel, rotZ, mR);
    for (int i = 0; i < startSpin / 90; ++i) {
        setRotation(rotation() + 90);
        size_change();
        div_change();
    }
    initRotZ = static_cast<int>(std::lround(rotation()));
}

void Gim::wall_move(const rt::DisplayObject& panel, int panelSize) {
    if (myType < TYPE_WALL || myType > TYPE_HALF_START) return;
    const int s = panelSize / 2;
    const double px = panel.x;
    const double py = panel.y;
    double nx = px;
    double ny = py;
    if (startSpin == 270) {
        nx = px - s + myWidthHalf;
        hidari_bar = 1;
    } else if (startSpin == 90) {
        nx = px + s - myWidthHalf;
        migi_bar = 1;
    } else if ((myType == TYPE_HALF_END && startSpin == 180) ||
               (myType == TYPE_HALF_START && startSpin == 0)) {
        nx = px - myWidthHalf;
    } else if ((myType == TYPE_HALF_END && startSpin == 0) ||
               (myType == TYPE_HALF_START && startSpin == 180)) {
        nx = px + myWidthHalf;
    }
    if (startSpin == 0) {
        ny = py - s + myHeightHalf;
        ue_bar = 1;
    } else if (startSpin == 180) {
        ny = py + s - myHeightHalf;
        shita_bar = 1;
    } else if ((myType == TYPE_HALF_END && startSpin == 90) ||
               (myType == TYPE_HALF_START && startSpin == 270)) {
        ny = py + myHeightHalf;
    } else if ((myType == TYPE_HALF_END && startSpin == 270) ||
               (myType == TYPE_HALF_START && startSpin == 90)) {
        ny = py - myHeightHalf;
    }
    x = std::trunc(nx);
    y = std::trunc(ny);
    startMcRad = angleDeg(y - py, x - px);
    initX = static_cast<int>(x);
    initY = static_cast<int>(y);
}

/// A panel as the start placement sees it: its centre, half side, wall thickness and the
/// gimmick's half size, with the four lines a gimmick lying against a side takes.
struct Gim::PanelFrame {
    double px, py;  ///< the panel's centre
    int s;          ///< half the panel's side
    int w;          ///< wall thickness
    int W, H;       ///< the gimmick's half width and half height
    double floorY() const { return py + s - H - w; }
    double ceilY() const { return py - s + H + w; }
    double leftX() const { return px - s + H + w; }
    double rightX() const { return px + s - H - w; }
};

void Gim::_start(const rt::DisplayObject& panel, double /*rotZ*/, int panelSize) {
    setRotation(startSpin);
    nextRot = startSpin % 360;
    const PanelFrame f{panel.x, panel.y, panelSize / 2, tateWallWidth, myWidthHalf, myHeightHalf};
    placeOnPanel(f);
    initX = static_cast<int>(x);
    initY = static_cast<int>(y);
    myPanelPosX = static_cast<int>(f.px);
    myPanelPosY = static_cast<int>(f.py);
    startMcRad = angleDeg(y - f.py, x - f.px);
    for (int i = 0; i < startSpin / 90; ++i) {
        size_change();
        div_change();
    }
    initRotZ = static_cast<int>(std::lround(rotation()));
    _start_plus();
    if (shurui == KIND_COUNTDOWN_STAIRS) plus_kaiten();
}

void Gim::placeOnPanel(const PanelFrame& f) {
    switch (shurui) {
        case KIND_STAIRS:
        case KIND_COUNTDOWN_STAIRS:
        case KIND_START_HOLE:
            x = std::trunc(f.px);
            y = std::trunc(f.py);
            break;
        case KIND_GOAL:
            placeGoal(f);
            break;
        case KIND_SPIKE_STRIP:
        case KIND_DRIPPER:
            placeAgainstSide(f);
            break;
        case KIND_SIDE_SPIKE:
            placeSideSpike(f);
            break;
        case KIND_STICKY:
        case KIND_POLE:
            placeAtWallEnd(f);
            break;
        case KIND_JUMP:
            placeJumpPad(f);
            break;
        case KIND_WARP:
            placeInCorner(f);
            break;
        case KIND_RESPAWN:
            placeRespawnHole(f);
            break;
        case KIND_SPIN_BUTTON:
            placeButton(f);
            break;
        default:  // stair steps and frame pieces are not moved
            break;
    }
}

void Gim::placeGoal(const PanelFrame& f) {
    myWidth = kGoalSize;
    myHeight = kGoalSize;
    _Re_size();
    if (startSpin == 360) {
        x = f.px;
        y = f.py;
        return;
    }
    // Kept inside the panel's walls.
    const int s = f.s, w = f.w;
    if (x - myWidthHalf < f.px - s) x = std::trunc(f.px - s + w + myWidthHalf);
    if (x + myWidthHalf > f.px + s) x = std::trunc(f.px + s - w - myWidthHalf);
    if (y - myHeightHalf < f.py - s) y = std::trunc(f.py - s + w + myHeightHalf);
    if (y + myHeightHalf > f.py + s) y = std::trunc(f.py + s - w - myHeightHalf);
}

void Gim::placeAgainstSide(const PanelFrame& f) {
    if (startSpin == 0) {
        y = f.ceilY();
        x = f.px;
    } else if (startSpin == 90) {
        x = f.rightX();
        y = f.py;
    } else if (startSpin == 270) {
        x = f.leftX();
        y = f.py;
    } else {
        y = f.floorY();
        x = f.px;
    }
    x = std::trunc(x);
    y = std::trunc(y);
}

void Gim::placeSideSpike(const PanelFrame& f) {
    if (startSpin == 0)
        x = std::trunc(f.px - f.s + f.w + f.W);
    else if (startSpin == 90)
        y = std::trunc(f.py - f.s + f.w + f.W);
    else if (startSpin == 270)
        y = std::trunc(f.py + f.s - f.w - f.W);
    else
        x = std::trunc(f.px + f.s - f.w - f.W);
}

void Gim::placeOnSide(const PanelFrame& f, int side,
                      const std::function<double(double, double)>& along) {
    // `along` places it along its side, from its cell's coordinate and the panel's.
    switch (side) {
        case SIDE_LEFT:
            x = f.leftX();
            y = along(y, f.py);
            break;
        case SIDE_RIGHT:
            x = f.rightX();
            y = along(y, f.py);
            break;
        case SIDE_CEILING:
            y = f.ceilY();
            x = along(x, f.px);
            break;
        default:
            y = f.floorY();
            x = along(x, f.px);
            break;
    }
    x = std::trunc(x);
    y = std::trunc(y);
}

/// The side a rotation puts a gimmick on: 0 the floor, 90 the left wall, 270 the right wall;
/// any other rotation the ceiling, or the floor when `floorOtherwise` (only 180 the ceiling).
int Gim::sideOf(bool floorOtherwise) const {
    if (startSpin == 90) return SIDE_LEFT;
    if (startSpin == 270) return SIDE_RIGHT;
    if (startSpin == 0) return SIDE_FLOOR;
    if (floorOtherwise) return startSpin == 180 ? SIDE_CEILING : SIDE_FLOOR;
    return SIDE_CEILING;
}

void Gim::placeAtWallEnd(const PanelFrame& f) {
    // The end of the floor (or wall) it sits at; the pad keeps a small inset from it.
    const int inset = shurui == KIND_STICKY ? kStickyInset : 0;
    placeOnSide(f, sideOf(true), [&](double c, double p) {
        if (c > p) {
            isRightFlg = 1;
            return p + f.s - f.W - inset;
        }
        isLeftFlg = 1;
        return p - f.s + f.W + inset;
    });
    // Both flags name the end in the gimmick's own upright frame.
    if (startSpin == 180 || startSpin == 270) std::swap(isLeftFlg, isRightFlg);
}

void Gim::placeJumpPad(const PanelFrame& f) {
    // Snapped to the nearer end of its side, or its middle when within a cell of it.
    auto threeWay = [&](double c, double p) {
        if (c > p + kCellSide) return p + f.s - f.w - f.W;
        if (c < p - kCellSide) return p - f.s + f.w + f.W;
        return p;
    };
    if (startSpin == 90 || startSpin == 270)
        y = std::trunc(threeWay(y, f.py));
    else
        x = std::trunc(threeWay(x, f.px));
}

void Gim::placeInCorner(const PanelFrame& f) {
    placeOnSide(f, sideOf(false), [&](double c, double p) {
        return c > p ? p + f.s - f.w - f.W : p - f.s + f.w + f.W;
    });
    _Re_size();
}

void Gim::placeRespawnHole(const PanelFrame& f) {
    // A small step toward the panel's centre line.
    placeOnSide(f, sideOf(false), [&](double c, double p) {
        if (p - myHeight > c) return c + kRespawnNudgeFar;
        if (p + myHeight < c) return c - kRespawnNudgeFar;
        if (p > c) return c + 1;
        if (p < c) return c - 1;
        return c;
    });
}

void Gim::placeButton(const PanelFrame& f) {
    if (startSpin == 0)
        y = std::trunc(f.floorY());
    else if (startSpin == 90)
        x = std::trunc(f.leftX());
    else if (startSpin == 270)
        x = std::trunc(f.rightX());
    else
        y = std::trunc(f.ceilY());
}

void Gim::_start_plus() {}
void Gim::cnt_down() {}
void Gim::plus_kaiten() {}
void Gim::_cnt_kaidan_toge() {}
void Gim::visibleChange(int /*no*/) {}
void Gim::_one_function(int /*x*/, int /*y*/, int /*h*/, int /*w*/) {}

void Gim::_kaiten(const rt::DisplayObject& panel, double rotZ, int mR, int gameStat,
                  int allRotFlg) {
    if (mR < 0) mR += 360;
    nextRot = (mR + (allRotFlg == 1 ? 180 : 90) + startSpin) % 360;
    setRotation(rotZ + initRotZ);

    int r = static_cast<int>(std::lround(rotation()));
    if (r == 0) r = 360;
    if (r < 0) r += 360;
    const int k = r % 90 == 0 ? 90 : r % 90;

    const double px = panel.x;
    const double py = panel.y;
    const int dx = static_cast<int>(px) - initX;
    const int dy = static_cast<int>(py) - initY;
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    checkDistance = static_cast<int>(d);
    const int a = static_cast<int>(rotZ + startMcRad);
    x = px + d * std::cos(a * kRad);
    y = py + d * std::sin(a * kRad);
    if (gameStat == 2 || gameStat == 6) sabun_set(k);
}

void Gim::sabun_set(int k) {
    oshidashi_witdh = myHeight * k / 90;
    oshidashi_height = myWidth * k / 90;
}

void Gim::bar_change() {
    const int oldTop = ue_bar;
    ue_bar = hidari_bar;
    hidari_bar = shita_bar;
    shita_bar = migi_bar;
    migi_bar = oldTop;
}

void Gim::div_change() {
    const int oldTop = ue_div;
    ue_div = hidari_div;
    hidari_div = shita_div;
    shita_div = migi_div;
    migi_div = oldTop;
}

void Gim::nextAnim() {
    if (targetFrame > nowFrame) {
        ++nowFrame;
        visibleChange(nowFrame);
    }
}

void Gim::nextAnim_start() {
    if (targetFrame != nowFrame) {
        visibleChange(targetFrame);
        nowFrame = targetFrame;
    }
}

void Gim::bou_nobashi_effect_reset1() {
    if (bounobashi_effect1) bounobashi_effect1->gotoAndPlay(1);
}
void Gim::bou_nobashi_effect_reset2() {
    if (bounobashi_effect2) bounobashi_effect2->gotoAndPlay(1);
}
void Gim::bou_nobashi_effect_end1() {
    if (bounobashi_effect1) bounobashi_effect1->gotoAndStop(kEffectRestFrame);
}
void Gim::bou_nobashi_effect_end2() {
    if (bounobashi_effect2) bounobashi_effect2->gotoAndStop(kEffectRestFrame);
}

void Gim::_anim_once() {
    if (shurui != KIND_GOAL || onceAnimFlg <= 0 || !_inAnime) return;
    if (startFlg == ONCE_OPENING) {
        if (onceAnimFlg == 1) {
            onceAnimFlg = 2;
            _inAnime->gotoAndStop(1);
        } else if (onceAnimFlg == 2) {
            if (_inAnime->currentFrame() < onceAnimTag) {
                _inAnime->gotoAndStop(_inAnime->currentFrame() + 1);
            } else {
                onceAnimFlg = 3;
                startFlg = ONCE_OPEN;
            }
        }
    } else if (startFlg == ONCE_CLOSE_REQUEST) {
        if (onceAnimFlg == 3) {
            onceAnimFlg = 4;
            _inAnime->gotoAndStop(onceAnimTag);
        } else if (onceAnimFlg == 4) {
            if (_inAnime->currentFrame() > 1) {
                _inAnime->gotoAndStop(_inAnime->currentFrame() - 1);
            } else {
                onceAnimFlg = 0;
                startFlg = ONCE_CLOSED;
            }
        }
    }
}

void Gim::_play_loop(const rt::DisplayObject& /*panel*/) {
    if (shurui != KIND_STICKY || move_hitFlg != 1) return;
    if (delete_cnt > 0) {
        --delete_cnt;
        return;
    }
    if (currentFrame() != kStickyUsedFrame) {
        delete_cnt = 0;
        gotoAndStop(kStickyUsedFrame);
        isHit = 0;
    }
    if (isHit == 0) {
        if (coolTime > 0) {
            --coolTime;
        } else {
            move_hitFlg = 0;
            gotoAndStop(kStickyIdleFrame);
            isHit = 1;
        }
    }
}

rt::BitmapDataPtr Gim::gimPicture(int no, bool red) {
    const std::string name = (red ? "L" : "G") + std::to_string(no);
    // The app's shared picture cache when the app is up; the library itself otherwise (the
    // title's and the tests' boards, built before or without it).
    rt::BitmapDataPtr pic;
    Main* app = Main::getInstance();
    if (app && app->bitmapDataMaster)
        pic = red ? app->bitmapDataMaster->getGmicBitmapdataLast(no)
                  : app->bitmapDataMaster->getGmicBitmapdata(no);
    if (!pic) pic = rt::Runtime::get().library().picture(name);
    if (!pic) throw std::runtime_error("gimmick picture " + name + " is missing from the library");
    return pic;
}

rt::Bitmap* Gim::addLook(const rt::BitmapDataPtr& pic, double w, double h, double cx, double cy,
                         bool shown, double rot) {
    auto bmp = std::make_shared<rt::Bitmap>(pic);
    if (pic && pic->width > 0 && pic->height > 0) {
        bmp->scaleX = w / pic->width;
        bmp->scaleY = h / pic->height;
    }
    bmp->setRotation(rot);
    // The bitmap turns about its top-left corner: place that corner so that the turned
    // picture's centre lands on (cx, cy).
    const double c = std::cos(rot * kRad);
    const double sn = std::sin(rot * kRad);
    bmp->x = cx - (w / 2 * c - h / 2 * sn);
    bmp->y = cy - (w / 2 * sn + h / 2 * c);
    bmp->visible = shown;
    bmp->mouseEnabled = false;
    addChild(bmp);
    return bmp.get();
}

void Gim::showOnly(int no) {
    for (size_t i = 1; i < looks_.size(); ++i)
        if (looks_[i]) looks_[i]->visible = static_cast<int>(i) == no;
}

rt::MovieClip* Gim::childClip(rt::DisplayObjectContainer& parent, const std::string& n) const {
    return dynamic_cast<rt::MovieClip*>(parent.getChildByName(n).get());
}

void Gim::buildWallLooks(const rt::BitmapDataPtr& pic, int base, bool plusEnd, bool minusEnd) {
    looks_.assign(13, nullptr);
    const double half = base / 2.0;
    for (int n = 0; n <= 3; ++n) {
        const int plus = plusEnd ? n : 0;
        const int minus = minusEnd ? n : 0;
        // Each look: from its left end, its length; 4 thick and centred on the long axis.
        const std::pair<double, double> spans[3] = {
            {-half, base + plus},                  // 1 + n: longer toward +x
            {-half - minus, base + minus},         // 5 + n: longer toward -x
            {-half - minus, base + minus + plus},  // 9 + n: longer at both ends
        };
        for (int g = 0; g < 3; ++g) {
            const auto [left, len] = spans[g];
            looks_[1 + 4 * g + n] = addLook(pic, len, 4, left + len / 2, 0, false);
        }
    }
    showOnly(1);
}

void Gim::setupWallEffects(bool red, bool hasMinusEnd, bool hasPlusEnd) {
    auto setup = [&](const char* n) -> rt::MovieClip* {
        rt::MovieClip* fx = childClip(*this, n);
        if (!fx) return nullptr;
        if (red) {
            if (rt::MovieClip* a = childClip(*fx, "_in1")) a->gotoAndStop(2);
            if (rt::MovieClip* b = childClip(*fx, "_in2")) b->gotoAndStop(2);
        }
        fx->gotoAndStop(kEffectRestFrame);
        return fx;
    };
    if (hasMinusEnd) bounobashi_effect1 = setup("_in1");
    if (hasPlusEnd) bounobashi_effect2 = setup("_in2");
}
