#include <string>

#include "SceneSupport.h"
#include "objects/GameState.h"

namespace {

class StatusDisplay : public SceneTest {
  protected:
    // The status display alone, drawn on the platform.
    void DrawStatus() {
        DrawList picture;
        scene->DrawStatus(state, picture);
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
        state.timeCount = time;
        recorder.Clear();
        DrawStatus();
        const std::vector<SDrawCall> texts = recorder.Of(SDrawCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, text) << "state.timeCount " << time;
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
        return recorder.Started(scene->TrackHandle(slot), mode);
    }
    bool Stopped(int slot) const { return recorder.Stopped(scene->TrackHandle(slot)); }
};

TEST_F(Music, HurryUpAt960AndBackOnceAfterATimeBonus) {
    state.timeCount = 961;
    Frame(); // sees 961
    EXPECT_FALSE(Stopped(0));
    EXPECT_EQ(state.timeCount, 960);
    Frame(); // sees 960
    EXPECT_TRUE(Stopped(0));
    EXPECT_TRUE(Started(1, kPlayOnce));
    EXPECT_EQ(state.TrackPlaying(0), 0);
    Frame();
    EXPECT_TRUE(recorder.starts.empty()); // once

    state.timeCount += 2400; // a time bonus while the hurry-up music plays
    Frame();
    EXPECT_TRUE(Stopped(1));
    EXPECT_TRUE(Started(0, kPlayOnce)); // not looped
    Frame();
    EXPECT_TRUE(recorder.starts.empty());
}

TEST_F(Music, EachSwitchNeedsTheOtherMusicPlaying) {
    // The stage music stopped (as the death effect does): falling to 960 starts nothing.
    state.StopTrack(0);
    PassEvents();
    state.timeCount = 960;
    Frame();
    EXPECT_TRUE(recorder.starts.empty());

    // The hurry-up music ended by itself (the fixture's lasts one second): a bonus starts nothing.
    state.StartTrack(0, kPlayLoop);
    PassEvents();
    state.timeCount = 900;
    Frame();
    ASSERT_TRUE(Started(1, kPlayOnce));
    Frames(61);
    ASSERT_EQ(state.TrackPlaying(1), 0);
    state.timeCount = 5000;
    Frame();
    EXPECT_TRUE(recorder.starts.empty());
    EXPECT_EQ(state.TrackPlaying(0), 0);
}

TEST_F(Music, NewGameStopsEverySlot) {
    recorder.Clear();
    Init();
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(Stopped(slot)) << "slot " << slot;
    }
    EXPECT_EQ(state.TrackPlaying(0), 0);
}

} // namespace
