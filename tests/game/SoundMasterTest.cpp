// The sound table and playback: current music, pause positions and resume, cut-off of a
// repeated effect, mute while playing, registration rules.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "lib/SoundMaster.h"
#include "system/MySound.h"
#include "system/MySoundManager.h"

namespace {

// Each test gets a fresh runtime and sound table. Member order matters: sm must be constructed
// before mgr, which binds to the manager that sm holds.
struct SoundMasterTest : ::testing::Test {
    TestRuntime rt;
    SoundMaster sm{nullptr};
    MySoundManager& mgr = *sm.manager;
    /// Runs n frames (about 41.7 ms each).
    void frames(int n) { rt.run(n); }
};

TEST_F(SoundMasterTest, TableHasEveryIdWithItsOffsetAndVolume) {
    struct Case {
        const char* id;
        bool music;
        int start;
        double vol;
    } cases[] = {
        {"click", false, 0, 0.3},  {"stageUnlock", false, 0, 1.6}, {"dead", false, 0, 0.9},
        {"close", false, 0, 0.6},  {"main1", true, 55, 0.6},       {"main2", true, 45, 0.6},
        {"title", true, 140, 0.8}, {"select", true, 80, 0.4},      {"gameover", true, 70, 0.5},
    };
    for (const auto& c : cases) {
        MySound* s = c.music ? mgr.bgm(c.id) : mgr.se(c.id);
        // A fatal check, because the lines below dereference the entry.
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(s->startTime, c.start) << c.id;
        EXPECT_DOUBLE_EQ(s->defVol, c.vol) << c.id;
        EXPECT_EQ(s->loops, c.music ? 30000 : 1) << c.id;
        EXPECT_EQ(s->sound != nullptr, !c.music) << c.id;  // music is made on first play
    }
    // The cases above name only nine ids, so the two sizes also catch entries added or lost
    // elsewhere in the table.
    EXPECT_EQ(mgr.seArr.size(), 19u);
    EXPECT_EQ(mgr.bgmArr.size(), 6u);
}

TEST_F(SoundMasterTest, RegistrationFirstWinsAndVolumeIsCapped) {
    // The id is already taken, so the new class and volume are both dropped.
    mgr.addSE("click", "CloseSound", 0, 1, 0.9);
    EXPECT_EQ(mgr.se("click")->soundClass, "ClickSound");
    mgr.addSE("", "CloseSound", 0, 1, 0.9);
    EXPECT_EQ(mgr.seArr.count(""), 0u);
    // A volume of 9 is stored as 2.5, the upper limit.
    mgr.addSE("loud", "CloseSound", 0, 1, 9);
    EXPECT_DOUBLE_EQ(mgr.se("loud")->defVol, 2.5);
}

TEST_F(SoundMasterTest, MusicPauseResumeAndRestart) {
    sm.playBGM("title");
    MySound& t = *mgr.bgm("title");
    ASSERT_TRUE(t.channel);
    EXPECT_NEAR(t.channel->position(), 140, 1);  // starts after its lead-in
    EXPECT_DOUBLE_EQ(t.channel->volume(), 0.8);
    // 24 frames are about 1000 ms, so from 140 the position comes to about 1140; the bound of 900
    // leaves slack.
    frames(24);
    const double at = t.channel->position();
    EXPECT_GT(at, 900);
    sm.chudanBGM();
    EXPECT_EQ(t.chudanFlg, 1);
    EXPECT_EQ(t.playFlg, 0);
    EXPECT_NEAR(t.pausePosition, at, 1);
    // Another second passes while paused. A resume that counted this time would land about 1000 ms
    // past the saved position and fail the check below.
    frames(24);
    sm.playBGM("title");  // already current: stays paused
    EXPECT_EQ(t.chudanFlg, 1);
    sm.rePlayBGM();
    EXPECT_EQ(t.playFlg, 1);
    EXPECT_NEAR(t.channel->position(), at, 1);
    // Stopped, the same id starts again from its start offset.
    sm.stopBGM();
    EXPECT_EQ(mgr.nowBGM, "");
    sm.playBGM("title");
    EXPECT_NEAR(t.channel->position(), 140, 1);
    // Another id stops the current one.
    auto old = t.channel;
    sm.playBGM("select");
    EXPECT_FALSE(old->playing());
    EXPECT_EQ(mgr.nowBGM, "select");
}

TEST_F(SoundMasterTest, RepeatedEffectCutsTheFirstOff) {
    sm.playSE("click");
    // Kept because the second play gives the entry another channel, and the first one must still
    // be asked whether it plays.
    auto first = mgr.se("click")->channel;
    ASSERT_TRUE(first);
    sm.playSE("click");
    EXPECT_FALSE(first->playing());
    EXPECT_NE(mgr.se("click")->channel, first);
    EXPECT_TRUE(mgr.se("click")->channel->playing());
}

TEST_F(SoundMasterTest, EffectsPauseOnlyWhilePlaying) {
    sm.playSE("click");  // short: over long before the pause
    // 48 frames are about two seconds, enough for the effect to end by itself and clear its
    // playFlg.
    frames(48);
    EXPECT_EQ(mgr.se("click")->playFlg, 0);
    sm.playSE("stageUnlock");
    EXPECT_DOUBLE_EQ(mgr.se("stageUnlock")->channel->volume(), 1.6);
    // Two frames move the position to about 83 ms, so a resume can be told from a restart at 0.
    frames(2);
    const double at = mgr.se("stageUnlock")->channel->position();
    sm.chudanSEAll();
    sm.rePlaySEAll();
    // The resume must not revive an effect that had ended before the pause.
    EXPECT_EQ(mgr.se("click")->playFlg, 0);
    EXPECT_EQ(mgr.se("click")->channel, nullptr);
    MySound& u = *mgr.se("stageUnlock");
    EXPECT_EQ(u.playFlg, 1);
    EXPECT_NEAR(u.channel->position(), at, 1);
    sm.stopSEAll();
    EXPECT_EQ(u.playFlg, 0);
    sm.rePlaySEAll();  // a stop is no pause
    EXPECT_EQ(u.playFlg, 0);
}

TEST_F(SoundMasterTest, MuteWhilePlayingAndStartWhileMuted) {
    sm.playBGM("main1");
    auto ch = mgr.bgm("main1")->channel;
    sm.volOffBGM();
    EXPECT_DOUBLE_EQ(ch->volume(), 0);
    EXPECT_TRUE(ch->playing());
    sm.volOnBGM();
    EXPECT_DOUBLE_EQ(ch->volume(), 0.6);
    sm.volOffSE();
    // An effect started while muted still gets a channel, at volume 0, so unmuting can raise it to
    // its own 0.9.
    sm.playSE("dead");
    EXPECT_DOUBLE_EQ(mgr.se("dead")->channel->volume(), 0);
    sm.volOnSE();
    EXPECT_DOUBLE_EQ(mgr.se("dead")->channel->volume(), 0.9);
}

TEST_F(SoundMasterTest, MusicRepeatsFromItsStartOffset) {
    MySound& s = *mgr.bgm("clear");
    // Must come before the length is read: a music entry has no sound object until its first play.
    sm.playBGM("clear");
    const double len = s.sound->length();
    ASSERT_GT(len, 0);
    // The first pass lasts len - 70 ms. With a length of 5070 that is 5000 ms or 120 frames, and 3
    // more carry playback past the end. The cast drops any part frame, so the second pass is at
    // most 3 frames (125 ms) old, which gives the upper bound below.
    frames(static_cast<int>((len - 70) / (1000.0 / 24)) + 3);
    EXPECT_EQ(s.loopCnt, 1);
    EXPECT_EQ(s.playFlg, 1);
    EXPECT_LT(s.channel->position(), 70 + 3 * 1000.0 / 24 + 1);
    EXPECT_GE(s.channel->position(), 70);
}

}  // namespace
