/*
 * Plays a single stage inside this process, one tick at a time, and reports how it went. The
 * constructor prepares a throwaway save folder, the runtime, the game and the sheet, then enters
 * the slide scene. Presses are only queued; step() sends them as pointer events, advances one
 * frame and then reads the scene to update the outcome, the first tick of play and the panels
 * visited. The helpers above the class fold the game's state into one number for stateHash().
 * Whatever needs the board goes through scene(), which is null while another scene is up.
 */
#include "StageRun.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "common/StageSheetError.h"
#include "game/HitObj.h"
#include "game/Main.h"
#include "game/MoveAI.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/SlideScene.h"
#include "game/TapPanel.h"
#include "gimim/Gim.h"
#include "gimim/Gim12.h"
#include "gimim/Gim20.h"
#include "lib/Pro.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Store.h"
#include "system/SceneController.h"

namespace {

/// 64-bit running hash (a multiply-xorshift mix of each value).
struct Mix {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void add(uint64_t v) {
        // The result depends on the order of the values as well as on the values, so two runs
        // compare only when their fields are added in the same sequence.
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    // Sign-extended first, so -1 is mixed in as 64 set bits.
    void add(int v) { add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void add(bool v) { add(static_cast<uint64_t>(v)); }
    // Hashes the bit pattern without rounding: two positions that differ in the last bit count as
    // different states.
    void add(double v) {
        if (v == 0) v = 0;  // -0 and 0 alike
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        add(b);
    }
    template <class... T>
    void all(const T&... v) {
        (add(v), ...);
    }
};

/// Every display object under `d`, depth first: transform, look and timeline state.
void addTree(Mix& m, const rt::DisplayObject& d) {
    m.all(d.x, d.y, d.scaleX, d.scaleY, d.alpha, d.visible, d.rotation(), d.mouseEnabled);
    if (const auto* mc = dynamic_cast<const rt::MovieClip*>(&d))
        m.all(mc->currentFrame(), mc->isPlaying());
    if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&d)) {
        // The child count goes in before the children, so a node with two children and a node with
        // one child and one grandchild do not feed the same sequence.
        m.add(c->numChildren());
        m.add(c->mouseChildren);
        for (const auto& ch : c->children()) addTree(m, *ch);
    }
}

// The add helpers list fields by hand. A new field that influences play has to be added to its
// list, or two runs that differ only there get the same hash.
void addHitObj(Mix& m, const HitObj& s) {
    m.all(s.ue_stop, s.shita_stop, s.hidari_stop, s.migi_stop, s.ue_shurui, s.shita_shurui,
          s.hidari_shurui, s.migi_shurui, s.ue_rot, s.shita_rot, s.hidari_rot, s.migi_rot, s.ue_div,
          s.shita_div, s.hidari_div, s.migi_div, s.ue_type, s.shita_type, s.hidari_type,
          s.migi_type, s.ue_id, s.shita_id, s.hidari_id, s.migi_id, s.ue_stop_flg, s.shita_stop_flg,
          s.hidari_stop_flg, s.migi_stop_flg, s.ue_kyori, s.shita_kyori, s.hidari_kyori,
          s.migi_kyori, s.ue_startY, s.shita_startY, s.hidari_startX, s.migi_startX, s.hidari_ue_Y,
          s.migi_ue_Y, s.shori_num);
}

void addChara(Mix& m, const MoveAI& c) {
    m.all(c.x, c.y, c.myWidth, c.myHeight, c.myPanelX, c.myPanelY, c.speedX, c.speedY, c.ochiruCnt,
          c.muki, c.start_muki, c.hanten, c.action, c.action_type, c.kaidanCnt, c.mae_iniX,
          c.wall_plus, c.moveCnt, c.hitFlg, c.hitEnshutsuFlg, c.isHit, c.clearFlg, c.clearCnt,
          c.gameOverCnt, c.startFlg, c.kaiten_speed, c.kaiten_mae_degree, c.respawnX, c.respawnY,
          c.respawnFlg, c.getFlg, c.getID, c.oni_hakkenFlg, c.stopCnt, c.hit_gimmick_id,
          c.stopTargetX, c.stopTargetY, c.nenchekuSetX, c.nenchekuSetY, c.nobiruFlg, c.warpFlg,
          c.warpCnt, c.intervalCnt, c.startWarpX, c.startWarpY, c.nextWarpX, c.nextWarpY,
          c.warpPosX, c.warpPosY, c.warpKaitenSukima, c.kaidan_stop, c.kaiten_oshidashi,
          c.ue_kantsu, c.shita_kantsu, c.hidari_kantsu, c.migi_kantsu, c.shurui, c.myType, c.ue_div,
          c.shita_div, c.hidari_div, c.migi_div, c.oshidashiFlg, c.gimmickID, c.myNum, c.poisonFlg,
          c.poisonCnt);
    addHitObj(m, c.hit_bar);
}

void addGim(Mix& m, const Gim& g) {
    m.all(g.x, g.y, g.rotation(), g.visible, g.myHeight, g.myWidth, g.ue_div, g.shita_div,
          g.hidari_div, g.migi_div, g.myPanelY, g.myPanelX, g.shurui, g.myType, g.initX, g.initY,
          g.isHit, g.startMcRad, g.ue_bar, g.migi_bar, g.shita_bar, g.hidari_bar, g.targetFrame,
          g.oshidashiFlg, g.nextRot, g.gimmick_cnt, g.pushOn, g.anim_endFlg, g.startFlg,
          g.onceAnimFlg, g.move_hitFlg, g.hari_deruFlg, g.oshidashi_witdh, g.oshidashi_height,
          g.isLeftFlg, g.isRightFlg, g.delete_cnt, g.coolTime, g.nowFrame);
}

void addPanel(Mix& m, const Panel& p) {
    m.all(p.rotation(), p.ue_ok, p.shita_ok, p.hidari_ok, p.migi_ok, p.ue_hidari_check,
          p.ue_migi_check, p.shita_hidari_check, p.shita_migi_check, p.hidari_ue_check,
          p.hidari_shita_check, p.migi_ue_check, p.migi_shita_check, p.kaidan_area, p.kaidan_x,
          p.kaidan_y, p.kaidan_id, p.spin_ok_flg);
}

void addShot(Mix& m, const Gim20& s) {
    m.all(s.x, s.y, s.visible, s.ochiruCnt, s.taimingCnt, s.getRot, s.anim, s.targetX, s.targetY,
          s.poisonStat, s.hit_reset_on, s.speedY, s.collision_yoyaku, s.nowAnim);
}

/// A save in which every level is open and one stage is cleared, so no tutorial runs.
void writeOpenSave() {
    // The keys are written straight into the store, so they must match what the game reads.
    auto so = rt::Store::getLocal("kel");
    so->data["ini"] = 1;
    so->data["unLockData"] = 9;
    so->data["zenkai_nanido"] = 1;
    so->data["review_flg"] = 0;
    so->data["install"] = 1;
    // Stage 2 alone gets the cleared flag and a saisoku_time of 30; the other stages up to
    // stageMax get 0 and -1.
    for (int s = 1; s <= Main::stageMax; ++s) {
        so->data["stage_data"][s]["saisoku_time"] = s == 2 ? 30 : -1;
        so->data["stage_data"][s]["stageClear_Flg"] = s == 2 ? 1 : 0;
    }
    so->flush();
}

// Makes a new folder with a unique name for each run, so that processes running side by side do
// not share a save. Throws when the folder cannot be made.
std::string makeSaveDir() {
    // Memory-backed when the machine has it: a clear flushes the save with a sync.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "";
    if (base.empty()) {
        const char* t = std::getenv("TMPDIR");
        // A TMPDIR that is unset or empty falls back to /tmp.
        base = t && *t ? t : "/tmp";
    }
    std::string tmpl = base + "/kelvara-solve-XXXXXX";
    // mkdtemp overwrites the XXXXXX in its argument, so it needs a writable, null-terminated copy;
    // the finished name is read back from the same buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a save folder in " + base);
    return buf.data();
}

}  // namespace

// The order of the steps matters: the runtime is configured with the save folder, the open save is
// written once the runtime exists, and Main is made after that so it starts with the save in
// place.
StageRun::StageRun(const Options& opts) : saveDir_(makeSaveDir()) {
    rt::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.assetDir = opts.assetDir;
    cfg.saveDir = saveDir_;
    cfg.mute = true;
    runtime_ = std::make_unique<rt::Runtime>(cfg);
    writeOpenSave();
    main_ = std::make_shared<Main>();
    runtime_->stage().addChild(main_);
    Pro& pro = *main_->pro;
    int n = opts.stage;
    if (n == 0) {
        // Turns each line end into a single CR: in "a\r\nb" the CR is skipped and the LF becomes a
        // CR, giving "a\rb". Converting the LF without the skip would leave an empty line between
        // the two.
        std::string t;
        for (std::size_t i = 0; i < opts.sheetText.size(); ++i) {
            char ch = opts.sheetText[i];
            if (ch == '\r' && i + 1 < opts.sheetText.size() && opts.sheetText[i + 1] == '\n')
                continue;
            t += ch == '\n' ? '\r' : ch;
        }
        pro.stageArr[1] = MyUtil::textToArrayArray(t);
        n = 1;
    }
    // Index 0 of stageArr is not a stage, so the valid numbers are 1 to size - 1.
    if (n < 1 || n >= static_cast<int>(pro.stageArr.size()))
        throw std::runtime_error("no stage " + std::to_string(n));
    // Edits the sheet held by the game itself, before the probe below, so the probe and the played
    // scene are both built from the edited board.
    if (opts.editSheet) opts.editSheet(pro.stageArr[n]);
    pro.nextStage = n;
    // The scene controller reports a sheet it cannot build and goes back to the title: build
    // it once here first, so the error reaches the caller.
    try {
        auto probe = std::make_shared<SlideScene>();
        probe->_delete();
    } catch (const StageSheetError& e) {
        // Only sheet errors are reworded here; any other exception from the build passes through
        // unchanged.
        throw std::runtime_error(e.what());
    }
    main_->sceneController->toScene(SlideScene::sceneClass());
}

// Tears down in reverse: the game goes before the runtime it is shown on, and the stores are
// closed before their folder is deleted. A failed removal is ignored instead of being thrown out
// of a destructor.
StageRun::~StageRun() {
    main_.reset();
    runtime_.reset();
    rt::Store::closeAll();
    std::error_code ec;
    std::filesystem::remove_all(saveDir_, ec);
}

SlideScene* StageRun::scene() const {
    return dynamic_cast<SlideScene*>(main_->sceneController->currentScene());
}

bool StageRun::canPress() const {
    const SlideScene* s = scene();
    // The game's own gate for board taps: the tap surface is shown only while a press may
    // start a turn (play running, no turn, no half turn, no pause).
    return s && s->tapPanel && s->tapPanel->visible && s->gameStat != SlideScene::STAT_CLEAR &&
           s->gameStat != SlideScene::STAT_GAMEOVER;
}

// Both sizes are 0 without a board, so loops over the panels do nothing.
int StageRun::rows() const { return scene() ? scene()->panelMaxY : 0; }
int StageRun::cols() const { return scene() ? scene()->panelMaxX : 0; }

// Needs a current scene and a row and column on the board, both counted from 1; neither is
// checked. The panel's x and y are relative to its parent, so the parent converts them, and the
// result is rounded to whole pixels.
void StageRun::tapPoint(int row, int col, int& x, int& y) const {
    const SlideScene& s = *scene();
    const Panel& p = *s.instancesPanelObj[row][col];
    rt::Point g = p.parent()->localToGlobal(rt::Point{p.x, p.y});
    x = static_cast<int>(std::lround(g.x));
    y = static_cast<int>(std::lround(g.y));
}

bool StageRun::panelAt(int x, int y, int& row, int& col) const {
    // The nearest panel centre within half a panel's drawn size.
    const SlideScene& s = *scene();
    // At a playScale of 1 this is 62.5: a point 62 pixels from the centre on either axis hits, one
    // 63 pixels away misses. The first match in row order is returned, and row and col stay
    // untouched when there is none.
    const double half = 125 * s.playScale / 2;
    for (int r = 1; r <= s.panelMaxY; ++r)
        for (int c = 1; c <= s.panelMaxX; ++c) {
            int px = 0, py = 0;
            tapPoint(r, c, px, py);
            if (std::abs(px - x) < half && std::abs(py - y) < half) {
                row = r;
                col = c;
                return true;
            }
        }
    return false;
}

// The point is worked out now, not when step() sends it. A second press queued before the next
// step replaces the first.
void StageRun::press(int row, int col) {
    tapPoint(row, col, pressX_, pressY_);
    pressQueued_ = true;
}

void StageRun::pressAt(int x, int y) {
    pressX_ = x;
    pressY_ = y;
    pressQueued_ = true;
}

bool StageRun::step() {
    // A finished run stays frozen: further calls send no input and do not advance the tick.
    if (outcome_ != Outcome::Playing) return false;
    // The release of the previous press goes out before a new press, so presses on consecutive
    // ticks still arrive as separate down and up pairs.
    if (releaseQueued_) {
        runtime_->pointerUp(pressX_, pressY_);
        releaseQueued_ = false;
    }
    bool pressed = false;
    bool before = false;
    if (pressQueued_) {
        // Must be read before pointerDown, because a press that is taken hides the tap surface and
        // canPress() would then answer false.
        before = canPress();
        runtime_->pointerMove(pressX_, pressY_);
        runtime_->pointerDown(pressX_, pressY_);
        pressQueued_ = false;
        releaseQueued_ = pressed = true;
    }
    // A press reaches the scene at once (between ticks): it starts a turn or is refused.
    if (pressed) {
        const SlideScene* s = scene();
        // Taken, the press starts a turn and hides the tap surface until the turn is done.
        lastPressTurned_ = s && before && s->gameStat == SlideScene::STAT_TURN && s->tapPanel &&
                           !s->tapPanel->visible;
    }
    runtime_->stepFrame();
    ++tick_;
    const SlideScene* s = scene();
    // Without a slide scene the tick still counts and the run goes on as Playing.
    if (!s) return true;
    // 0 can stand for "not started" because tick_ is already at least 1 here.
    if (!playStart_ && s->gameStat == SlideScene::STAT_PLAY) playStart_ = tick_;
    // A player outside the board marks nothing, which also keeps the shift from going negative.
    // With 5 columns, row 2 and column 3 set bit 1 * 5 + 3 - 1 = 7. The 64 bits limit this to
    // boards of 64 panels.
    if (s->player && s->player->myPanelY >= 1 && s->player->myPanelX >= 1 &&
        s->player->myPanelY <= s->panelMaxY && s->player->myPanelX <= s->panelMaxX)
        visited_ |=
            uint64_t{1} << ((s->player->myPanelY - 1) * s->panelMaxX + s->player->myPanelX - 1);
    // The clear is tested first, so a tick that shows both a clear and a hit counts as cleared.
    if (s->gameStat == SlideScene::STAT_CLEAR) {
        outcome_ = Outcome::Cleared;
        outcomeTick_ = tick_;
    } else if (s->player && s->player->hitFlg > 0) {
        outcome_ = Outcome::Died;
        outcomeTick_ = tick_;
    }
    return outcome_ == Outcome::Playing;
}

// When the tick has already been reached nothing is played, and the result just tells whether the
// run is still open.
bool StageRun::runTo(long tick) {
    while (tick_ < tick)
        if (!step()) return false;
    return outcome_ == Outcome::Playing;
}

double StageRun::clockSeconds() const {
    const SlideScene* s = scene();
    if (!s) return 0;
    // The cast keeps the fraction: 12 whole seconds and 15 frames at a MaxFps of 30 give 12.5.
    return s->time_max_byou + static_cast<double>(s->time_count) / s->MaxFps;
}

// Returns 0 without a scene. The tick and a press still queued are left out, so compare hashes at
// equal ticks and before queuing the next press. releaseQueued_ is included because a pending
// release is sent on the next step.
uint64_t StageRun::stateHash() const {
    Mix m;
    const SlideScene* sp = scene();
    if (!sp) return 0;
    const SlideScene& s = *sp;
    m.all(s.gameStat, s.startFlg, s.startCnt, s.time_count, s.time_max_byou, s.moveNumberY,
          s.moveNumberX, s.moveRotation, s.panelMoveChecker, s.kaiten, s.allspin_yoyaku, s.oniCount,
          s.shotCount, releaseQueued_);
    for (int r = 1; r <= s.panelMaxY; ++r)
        for (int c = 1; c <= s.panelMaxX; ++c) addPanel(m, *s.instancesPanelObj[r][c]);
    for (const auto& row : s.instancesGimObj)
        for (const auto& g : row) {
            // The null flag marks empty slots, so the same gimmick in another slot gives another
            // hash.
            m.add(g != nullptr);
            if (g) addGim(m, *g);
        }
    for (const auto& r : s.moveAllRotation)
        for (int v : r) m.add(v);
    if (s.player) addChara(m, *s.player);
    // Slots start at 1 and the count is one past the last used: an oniCount of 3 means slots 1 and
    // 2. Shots work the same way.
    for (int i = 1; i < s.oniCount; ++i) addChara(m, *s.instancesOniObj[i]);
    for (int i = 1; i < s.shotCount; ++i) addShot(m, *s.instancesShotObj[i]);
    addTree(m, s);
    return m.h;
}
