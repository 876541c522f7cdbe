#include <string>

#include "SceneSupport.h"
#include "objects/GameState.h"

namespace {

class StatusDisplay : public SceneTest {
  protected:
    // The status display alone, drawn on the platform.
    void DrawStatus() {
        DrawList picture;
        scene->DrawStatus(scene->State(), picture);
        ShowPicture(picture);
    }
};

TEST_F(StatusDisplay, BarGrowsUpFromTheBottomOfItsFrame) {
    const Color darkRed = MakeColor(100, 0, 0);
    const Color paleYellow = MakeColor(255, 255, 200);
    for (const std::int32_t hp : {20, 13, 1, 0, -7}) {
        SCOPED_TRACE(hp);
        Player()->hp = hp;
        recorder.Clear();
        DrawStatus();
        const std::vector<SDrawCall> rects = recorder.Of(SDrawCall::Rect);
        ASSERT_FALSE(rects.empty());
        // The frame first, then one 18 x 7 segment per hit point, touching, ending at y 171.
        EXPECT_EQ(rects[0].x1, 30);
        EXPECT_EQ(rects[0].y1, 30);
        EXPECT_EQ(rects[0].x2, 50);
        EXPECT_EQ(rects[0].y2, 172);
        EXPECT_EQ(rects[0].color, darkRed);
        EXPECT_TRUE(rects[0].filled);
        const std::size_t segments = rects.size() - 1;
        EXPECT_EQ(segments, static_cast<std::size_t>(hp > 0 ? hp : 0));
        for (std::size_t i = 1; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].x1, 31);
            EXPECT_EQ(rects[i].x2, 49);
            EXPECT_EQ(rects[i].y2 - rects[i].y1, 7);
            EXPECT_EQ(rects[i].color, paleYellow);
            EXPECT_TRUE(rects[i].filled);
            if (i > 1) {
                EXPECT_EQ(rects[i].y1, rects[i - 1].y2);
            }
        }
        if (segments > 0) {
            EXPECT_EQ(rects.back().y2, 171); // a 1-pixel border below
        }
        if (hp == 20) {
            EXPECT_EQ(rects[1].y1, 31); // full: a 1-pixel border above
        }
        if (hp == 1) {
            EXPECT_EQ(rects[1].y1, 164);
        }
    }
}

TEST_F(StatusDisplay, TimeAsMinutesAndSpacePaddedSeconds) {
    const std::pair<std::int32_t, const char*> cases[] = {{14450, "4. 0"}, {3599, "0.59"},
                                                          {545, "0. 9"},   {59, "0. 0"},
                                                          {-1, "0. 0"},    {-3661, "-1.-1"}};
    for (const auto& [time, text] : cases) {
        scene->State().timeCount = time;
        recorder.Clear();
        DrawStatus();
        const std::vector<SDrawCall> texts = recorder.Of(SDrawCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, text) << "scene->State().timeCount " << time;
        EXPECT_EQ(texts[0].x1, 540);
        EXPECT_EQ(texts[0].y1, 10);
        EXPECT_EQ(texts[0].color, MakeColor(200, 0, 0));
    }
}

TEST_F(StatusDisplay, ShownInPlayOnly) {
    Frame();
    EXPECT_TRUE(recorder.Of(SDrawCall::Text).empty()); // the logo
    StartPlay();
    EXPECT_EQ(recorder.Of(SDrawCall::Text).size(), 1u);
    Frame();
    // Drawn over everything: the last calls of the frame are the frame, the bar and the time.
    ASSERT_GE(recorder.draws.size(), 22u);
    EXPECT_EQ(recorder.draws.back().kind, SDrawCall::Text);
    EXPECT_EQ(recorder.draws[recorder.draws.size() - 22].y2, 172);
}

class Music : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        StartPlay();
    }
    bool Started(int slot, int mode) const {
        return std::find(recorder.starts.begin(), recorder.starts.end(),
                         std::make_pair(scene->TrackHandle(slot), mode)) != recorder.starts.end();
    }
    bool Stopped(int slot) const {
        return std::find(recorder.stops.begin(), recorder.stops.end(), scene->TrackHandle(slot)) !=
               recorder.stops.end();
    }
};

TEST_F(Music, HurryUpAt960AndBackOnceAfterATimeBonus) {
    scene->State().timeCount = 961;
    Frame(); // sees 961
    EXPECT_FALSE(Stopped(0));
    EXPECT_EQ(scene->State().timeCount, 960);
    Frame(); // sees 960
    EXPECT_TRUE(Stopped(0));
    EXPECT_TRUE(Started(1, kPlayOnce));
    EXPECT_EQ(scene->State().TrackPlaying(0), 0);
    Frame();
    EXPECT_TRUE(recorder.starts.empty()); // once

    scene->State().timeCount += 2400; // a time bonus while the hurry-up music plays
    Frame();
    EXPECT_TRUE(Stopped(1));
    EXPECT_TRUE(Started(0, kPlayOnce)); // not looped
    Frame();
    EXPECT_TRUE(recorder.starts.empty());
}

TEST_F(Music, EachSwitchNeedsTheOtherMusicPlaying) {
    // The stage music stopped (as the death effect does): falling to 960 starts nothing.
    scene->State().StopTrack(0);
    scene->PassEvents();
    scene->State().timeCount = 960;
    Frame();
    EXPECT_TRUE(recorder.starts.empty());

    // The hurry-up music ended by itself (the fixture's lasts one second): a bonus starts nothing.
    scene->State().StartTrack(0, kPlayLoop);
    scene->PassEvents();
    scene->State().timeCount = 900;
    Frame();
    ASSERT_TRUE(Started(1, kPlayOnce));
    Frames(61);
    ASSERT_EQ(scene->State().TrackPlaying(1), 0);
    scene->State().timeCount = 5000;
    Frame();
    EXPECT_TRUE(recorder.starts.empty());
    EXPECT_EQ(scene->State().TrackPlaying(0), 0);
}

TEST_F(Music, NewGameStopsEverySlot) {
    recorder.Clear();
    scene->Init();
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(Stopped(slot)) << "slot " << slot;
    }
    EXPECT_EQ(scene->State().TrackPlaying(0), 0);
}

// A state put back in the game's place (practice's load): the platform plays what the state's
// own clock says plays, from where it says, and nothing else.
TEST_F(Music, ResyncPlaysWhatTheRestoredStateHasWhereItHasIt) {
    const GameState stagePlaying = scene->State(); // the stage music looped, no hurry-up
    ASSERT_EQ(stagePlaying.TrackPlaying(0), 1);
    scene->State().timeCount = 960;
    Frame(); // the hurry-up music (one second, once) starts
    ASSERT_TRUE(Started(1, kPlayOnce));
    Frames(20);
    const GameState hurrying = scene->State(); // 20 frames into it
    Frames(50);                                // over on both clocks
    ASSERT_EQ(scene->State().TrackPlaying(1), 0);
    ASSERT_EQ(IsSoundPlaying(scene->TrackHandle(1)), 0);

    recorder.Clear();
    scene->State() = hurrying;
    scene->ResyncMusic();
    for (int slot = 0; slot < kTrackCount; ++slot) {
        EXPECT_TRUE(Stopped(slot)) << "slot " << slot;
    }
    EXPECT_TRUE(Started(1, kPlayOnce));
    EXPECT_FALSE(Started(0, kPlayLoop));
    // The platform's frame clock and the state's agree frame by frame: the tune ends when the
    // state says it does, forty frames on, not a whole second.
    int playing = 0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(IsSoundPlaying(scene->TrackHandle(1)), scene->State().TrackPlaying(1)) << i;
        playing += scene->State().TrackPlaying(1);
        Frame();
    }
    EXPECT_GE(playing, 39);
    EXPECT_LE(playing, 41);

    // Back to before the hurry-up while it plays: only the stage music, looped.
    scene->State() = stagePlaying;
    scene->ResyncMusic();
    scene->State().timeCount = 960;
    Frame();
    ASSERT_EQ(IsSoundPlaying(scene->TrackHandle(1)), 1);
    recorder.Clear();
    scene->State() = stagePlaying;
    scene->ResyncMusic();
    EXPECT_TRUE(Started(0, kPlayLoop));
    EXPECT_EQ(IsSoundPlaying(scene->TrackHandle(0)), 1);
    EXPECT_EQ(IsSoundPlaying(scene->TrackHandle(1)), 0);
}

} // namespace
