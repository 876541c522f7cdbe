// Playing a run on the rules alone, as the judge, the ghost and the replay tool do: the cast's
// small world (tests/cast/fixtures/world), read as the judge reads it, with the platform's files
// alone and no host.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/runs/RunPlayer.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/InputScript.h"
#include "objects/DrawList.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"

namespace {

const std::string kWorld = std::string(VELK_SOURCE_DIR) + "/tests/cast/fixtures/world";

class PlayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(StartGameData(kWorld), 0);
        std::string problem;
        game_ = LoadRules(problem, AssetScope::RulesOnly);
        ASSERT_NE(game_, nullptr) << problem;
        std::ifstream in(kWorld + "/fight.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        InputScriptError error;
        ASSERT_TRUE(fight_.Parse(text.str(), error)) << error.message;
    }
    void TearDown() override {
        game_.reset();
        EndDataFiles();
        SetDataFolder(nullptr);
    }

    std::vector<unsigned char> Bytes(const GameState& state) const {
        return game_->SaveState(state);
    }

    std::unique_ptr<const CGameMain> game_;
    InputScript fight_; // play begins in frame 121, the boss falls in frame 485
};

// Each frame is reported once, in order, with the state after it and what it asked for; a run
// played in pieces, or stopped by its report and taken up again, ends where one played at once
// does.
TEST_F(PlayRunTest, ReportsEachFrameAndGoesOnFromWhereItStopped) {
    GameState whole = game_->NewState(1);
    std::vector<std::int64_t> seen;
    std::int64_t playStarted = -1;
    const std::int64_t played = PlayRun(
        *game_, fight_, whole, 0, 600, nullptr, [&](std::int64_t frame, const GameState& state) {
            seen.push_back(frame);
            EXPECT_EQ(state.clock, static_cast<std::uint64_t>(frame) + 1);
            if (playStarted < 0 && state.phase == GamePhase::Play) {
                playStarted = frame;
                EXPECT_FALSE(state.events.sounds.empty()) << "the stage music starts";
            }
            return true;
        });
    EXPECT_EQ(played, 600);
    ASSERT_EQ(seen.size(), 600u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 599);
    EXPECT_EQ(playStarted, 121);
    EXPECT_TRUE(whole.events.Empty()) << "nobody hears a run played this way";

    GameState pieces = game_->NewState(1);
    const std::int64_t stopped =
        PlayRun(*game_, fight_, pieces, 0, 600, nullptr,
                [](std::int64_t frame, const GameState&) { return frame != 299; });
    EXPECT_EQ(stopped, 300);
    EXPECT_EQ(PlayRun(*game_, fight_, pieces, 300, 450), 150);
    EXPECT_EQ(PlayRun(*game_, fight_, pieces, 450, 600), 150);
    EXPECT_EQ(Bytes(pieces), Bytes(whole));
    EXPECT_EQ(PlayRun(*game_, fight_, pieces, 600, 600), 0);
}

// Asking for the picture draws each frame and changes nothing of the frames.
TEST_F(PlayRunTest, APictureChangesNothingOfTheFrames) {
    GameState seen = game_->NewState(1);
    GameState unseen = game_->NewState(1);
    DrawList picture;
    std::size_t commandsInPlay = 0;
    PlayRun(*game_, fight_, seen, 0, 500, &picture, [&](std::int64_t frame, const GameState&) {
        if (frame == 300) {
            commandsInPlay = picture.size();
        }
        return true;
    });
    PlayRun(*game_, fight_, unseen, 0, 500);
    EXPECT_GT(commandsInPlay, 0u);
    EXPECT_EQ(Bytes(seen), Bytes(unseen));
}

} // namespace
