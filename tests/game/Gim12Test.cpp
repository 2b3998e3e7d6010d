/*
 * Drives one enemy frame by frame without a scene and checks what it shows and how its states
 * follow one another: coming out of its hole, walking, being held, dying, respawning and entering
 * a warp. The fixture starts the enemy inside its hole; tests of later states first call stand(),
 * which writes the state, position and floor limits by hand. One call of play_loop or
 * _start_play_loop is one frame, so durations are checked by counting calls. The results are read
 * back from the enemy's fields and from its child pictures and clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestRuntime.h"
#include "gimim/Gim12.h"

namespace {

// The TestRuntime member stands before the enemy because members are built in declaration order
// and destroyed in reverse: it is there before the enemy is made and outlives it.
class Gim12Test : public ::testing::Test {
  protected:
    TestRuntime rt;
    std::shared_ptr<Gim12> oni = std::make_shared<Gim12>();

    void SetUp() override { oni->_start(24, 0, 900, 0, 600); }

    /// The enemy's four pictures, in the order made (O1..O4).
    std::vector<rt::Bitmap*> pictures() const {
        // Looks at the direct children and keeps the bitmaps, so the state clips are passed over.
        // Child order decides the picture number: index 0 is picture 1.
        std::vector<rt::Bitmap*> out;
        for (const auto& c : oni->children()) {
            if (auto* b = dynamic_cast<rt::Bitmap*>(c.get())) out.push_back(b);
        }
        return out;
    }
    /// Which picture (1..4) shows, 0 for none, -1 for more than one.
    int shown() const {
        // Counts the visible pictures as well as noting the last one, so two pictures left on
        // together give -1 and cannot pass for a correct single look.
        int n = 0, which = 0;
        auto pics = pictures();
        for (size_t i = 0; i < pics.size(); ++i) {
            if (pics[i]->visible) {
                ++n;
                which = static_cast<int>(i) + 1;
            }
        }
        return n > 1 ? -1 : which;
    }
    // The clips are found by name, "_in" plus the look's number. The raw pointer is good only
    // while the enemy still holds that clip.
    rt::MovieClip* anim(int f) const {
        return oni->child<rt::MovieClip>("_in" + std::to_string(f)).get();
    }

    /// Standing on a floor at y 300, alive, at x 300.
    void stand() {
        oni->hitFlg = 0;
        oni->x = 300;
        oni->y = 286;
        // The limits leave 0 to 600 free across and put the floor line at 300, 14 px below the
        // enemy's y of 286.
        HitObj& h = oni->hit_bar;
        h.ue_stop = 0;
        h.hidari_stop = 0;
        h.migi_stop = 600;
        h.ue_shurui = h.hidari_shurui = h.migi_shurui = -1;
        h.shita_stop = 300;
        h.shita_shurui = 2;
        h.shita_rot = 0;
    }
};

}  // namespace

TEST_F(Gim12Test, StartsInsideItsHoleWithFourHiddenPictures) {
    EXPECT_EQ(oni->hitFlg, MoveAI::HIT_FELL);
    EXPECT_EQ(oni->_in, oni.get());
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_FELL);
    ASSERT_NE(anim(5), nullptr);
    EXPECT_EQ(anim(5)->currentFrame(), 1);
    auto pics = pictures();
    ASSERT_EQ(pics.size(), 4u);
    for (auto* b : pics) {
        EXPECT_FALSE(b->visible);
        EXPECT_EQ(b->width(), 30);  // shown 30 x 30 centred on the enemy
        EXPECT_EQ(b->height(), 30);
        EXPECT_EQ(b->x, -15);
        EXPECT_EQ(b->y, -15);
    }
    // A second start makes no second set.
    oni->_start(24, 0, 900, 0, 600);
    EXPECT_EQ(pictures().size(), 4u);
}

TEST_F(Gim12Test, VisibleChangeShowsOnePictureOrNone) {
    for (int n = 1; n <= 4; ++n) {
        oni->visibleChange(n);
        EXPECT_EQ(shown(), n);
    }
    // 5 is past the last picture, so it serves as the call that hides them all.
    oni->visibleChange(5);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Gim12Test, FirstEmergeTakes25IntroFramesThenReportsStarted) {
    int frames = 0;
    // The limit of 40 ends the loop if the state never changes; the frame count below then fails
    // instead of the test hanging.
    while (oni->hitFlg != MoveAI::HIT_ALIVE && frames < 40) {
        ++frames;
        oni->_start_play_loop();
        // Holds on the call that turns the enemy alive too: startFlg becomes 1 one call later.
        EXPECT_EQ(oni->startFlg, 0);
    }
    EXPECT_EQ(frames, 25);  // 24 steps to frame 25, then found there
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_WALK);
    EXPECT_EQ(shown(), 1);
    oni->_start_play_loop();
    EXPECT_EQ(oni->startFlg, 1);
}

TEST_F(Gim12Test, SpotsAPlayerAheadInItsRow) {
    struct Case {
        const char* name;
        int muki, myPanelY, playerPanelY;
        double playerX;
        int spotted, mukiAfter;
    };
    // The enemy stands at x 300 and faces right with muki 1, left with muki 2. Row numbers only
    // have to be equal, so -1 and -1 match. At 301 the player is spotted first, and the same
    // frame's step carries the enemy past it, so muki ends as 2.
    const Case cases[] = {
        {"ahead on the right", 1, 2, 2, 400, 1, 1},
        {"behind on the left", 1, 2, 2, 200, 0, 1},
        {"ahead on the left", 2, 2, 2, 200, 1, 2},
        {"another row", 1, 2, 3, 400, 0, 1},
        {"both off the board", 1, -1, -1, 400, 1, 1},
        // Walking past the player turns it back toward the player.
        {"just ahead", 1, 2, 2, 301, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand();
        oni->muki = c.muki;
        oni->myPanelY = c.myPanelY;
        oni->play_loop(1, c.playerPanelY, c.playerX);
        EXPECT_EQ(oni->oni_hakkenFlg, c.spotted);
        EXPECT_EQ(oni->muki, c.mukiAfter);
    }
}

TEST_F(Gim12Test, WalkCyclesPicturesBothWaysMirroredWhenFacingLeft) {
    struct Case {
        int muki;
        std::vector<int> pictures;
        double scaleSign;
    };
    const Case cases[] = {{1, {2, 3, 1, 2}, 1}, {2, {3, 2, 1, 3}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.muki);
        stand();
        oni->muki = c.muki;
        // A fixed start count makes the picture order repeatable: from 1 the first frame facing
        // right shows picture 2, facing left picture 3.
        oni->moveCnt = 1;
        std::vector<int> seen;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            oni->play_loop(1);
            // Puts the height back after each frame, so a vertical change cannot build up and
            // disturb the walk.
            oni->y = 286;
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, c.pictures);
        EXPECT_EQ(pictures()[0]->scaleX > 0 ? 1 : -1, c.scaleSign);
    }
}

TEST_F(Gim12Test, HeldEnemyAlternatesPressedAndNormalPictures) {
    stand();
    oni->stopCnt = 4;
    oni->play_loop(1);
    EXPECT_EQ(shown(), 4);
    oni->play_loop(1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_WALK);
}

TEST_F(Gim12Test, DeathSinksThenRespawnsFacingItsStartWay) {
    stand();
    // Muki, hanten, action_type and respawnFlg all get values that differ from those expected
    // after the respawn, so the checks at the end prove that each was reset.
    oni->start_muki = 2;
    oni->muki = 1;
    oni->hanten = true;
    oni->action_type = MoveAI::ACT_HOP;
    oni->respawnFlg = 1;
    oni->hitFlg = MoveAI::HIT_HIT;
    // Each death frame sinks 7 px; the scene leaves it no floor while it sinks.
    auto noFloor = [&] {
        // Must run before each frame. With the floor far away and the fall speed and fall count
        // cleared, falling adds nothing and the 7 px are the death sink alone.
        oni->hit_bar.shita_stop = 900;
        oni->hit_bar.shita_shurui = -1;
        oni->speedY = 0;
        oni->ochiruCnt = 0;
    };
    noFloor();
    double y0 = oni->y;
    oni->play_loop(1);
    EXPECT_EQ(oni->y - y0, 7);
    EXPECT_EQ(oni->isHit, 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_HIT);
    // Starts at 1 because the first death frame was already played above.
    int frames = 1;
    while (oni->hitFlg == MoveAI::HIT_HIT && frames < 40) {
        noFloor();
        oni->play_loop(1);
        ++frames;
    }
    EXPECT_EQ(frames, 19);  // death clip frames 1 to 20
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_FELL);
    EXPECT_EQ(anim(5)->currentFrame(), 1);
    frames = 0;
    while (oni->hitFlg == MoveAI::HIT_FELL && frames < 40) {
        noFloor();
        oni->play_loop(1);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(oni->hitFlg, MoveAI::HIT_ALIVE);
    EXPECT_EQ(oni->isHit, 1);
    EXPECT_EQ(oni->muki, 2);
    EXPECT_FALSE(oni->hanten);
    EXPECT_EQ(oni->action_type, MoveAI::ACT_NONE);
    EXPECT_EQ(oni->respawnFlg, 0);
    EXPECT_EQ(shown(), 1);
}

TEST_F(Gim12Test, DeathClipLeftOnItsLastFrameIsRewoundFirst) {
    stand();
    oni->hitFlg = MoveAI::HIT_HIT;
    // With the hit look already set and its clip on frame 20, the enemy looks as if the death had
    // just finished. The call must spend its frame on the rewind and stay in HIT_HIT, not go on to
    // the respawn.
    oni->gotoAndStop(MoveAI::LOOK_HIT);
    anim(4)->gotoAndStop(20);
    double y0 = oni->y;
    oni->hit_bar.shita_stop = 900;
    oni->hit_bar.shita_shurui = -1;
    oni->play_loop(1);
    EXPECT_EQ(anim(4)->currentFrame(), 1);
    EXPECT_EQ(oni->y, y0);  // no sinking on that frame (and no fall speed yet)
    EXPECT_EQ(oni->hitFlg, MoveAI::HIT_HIT);
}

TEST_F(Gim12Test, WarpEntryHidesThePictures) {
    stand();
    // Shows a picture first, so that finding none afterwards proves the warp hid it.
    oni->visibleChange(1);
    oni->warpFlg = 1;
    oni->warpCnt = 1;
    oni->play_loop(1);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(oni->currentFrame(), MoveAI::LOOK_WARP);
    EXPECT_EQ(anim(3)->currentFrame(), 20);
}
