// Running the game through the player's shell with scripted input, for the shell's tests: each
// game frame's snapshot and trace line are kept, and the recorded run can be replayed by the
// replay tool.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../shell/TempFolder.h"
#include "app/player/PlayerShell.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "scene/FrameSnapshot.h"
#include "tools/replay/TraceRecorder.h"

struct Frame {
    int gameFrame;
    FrameSnapshot snapshot;
};

// Drives the game through the shell with raw keys chosen per loop frame, and keeps each game
// frame's snapshot and trace line.
class ScriptedPlayer : public FrameFeature {
  public:
    // `act` runs before each loop frame (it sets the input).
    ScriptedPlayer(int loopFrames, std::function<void(int)> act, const std::string& tracePath)
        : loopFrames_(loopFrames), act_(std::move(act)),
          traceFile_(std::fopen(tracePath.c_str(), "wb")), recorder_(traceFile_, false) {}
    ~ScriptedPlayer() override {
        SetPlatformObserver(nullptr);
        if (traceFile_ != nullptr) {
            std::fclose(traceFile_);
        }
    }

    Verdict Begin(int frame, GameSession& /*session*/) override {
        if (frame >= loopFrames_) {
            return GoOn(false);
        }
        if (frame == 0) {
            recorder_.StartFrames();
            SetPlatformObserver(&recorder_);
        }
        act_(frame);
        loopFrame_ = frame;
        return GoOn(true);
    }
    void AfterGame(int frame, const GameSession& session) override {
        const FrameSnapshot& snapshot = session.Snapshot();
        recorder_.WriteFrame(frame, snapshot);
        frames.push_back({frame, snapshot});
        loopOfGameFrame.push_back(loopFrame_);
    }
    void Close() {
        SetPlatformObserver(nullptr);
        std::fclose(traceFile_);
        traceFile_ = nullptr;
    }

    std::vector<Frame> frames;
    std::vector<int> loopOfGameFrame;

  private:
    int loopFrames_;
    std::function<void(int)> act_;
    std::FILE* traceFile_;
    TraceRecorder recorder_;
    int loopFrame_ = 0;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ShellRun {
    TempFolder home;
    std::string config() const { return home.Path() + "/config"; }
    std::string data() const { return home.Path() + "/data"; }
    std::string runPath() const { return home.Path() + "/run.txt"; }
    std::string tracePath() const { return home.Path() + "/trace.jsonl"; }

    // Runs the player's loop frames through the shell; the game's exit code.
    int Run(ScriptedPlayer& player, std::uint64_t seed = 7,
            PlatformHost host = PlatformHost::Offscreen) {
        PlayerShellOptions options;
        options.configFolder = config();
        options.dataHome = data();
        options.recordPath = runPath();
        options.version = "test";
        options.seed = seed;
        options.scale = scale;
        options.fullscreen = fullscreen;
        options.keepSeed = true;
        options.ghostSlice = ghostSlice;
        options.ghostFramesPerFrame = ghostFramesPerFrame;
        if (tweak) {
            tweak(options);
        }
        options.quitToTitle = quitToTitle;
        PlayerShell shell(options);
        GameRunOptions run;
        run.host = host;
        run.dataDir = dataDir;
        std::string problem;
        EXPECT_TRUE(shell.Prepare(run, problem)) << problem;
        live = &shell;
        const int code = RunGame(run, {&player, &shell});
        live = nullptr;
        shell.End(); // the run file is complete before anyone reads it
        player.Close();
        note = shell.LastNote();
        return code;
    }
    std::string dataDir = VELK_SOURCE_DIR; // the folder holding the game's file/
    // Changes the shell's options before the run (a playback, no --record, ...).
    std::function<void(PlayerShellOptions&)> tweak;
    std::string note;
    // --scale and --fullscreen; -1 when not given.
    int scale = -1;
    int fullscreen = -1;
    PlayerShell* live = nullptr; // the shell while it runs
    bool quitToTitle = false;    // as the page's shell
    // The ghost's work a frame: exact by the frames unless a test asks for the game's own slice.
    std::chrono::microseconds ghostSlice = std::chrono::seconds(10);
    std::int64_t ghostFramesPerFrame = 2000;
};

// The replay tool on a recorded run (it finds the data in its working directory).
inline bool ReplayRun(const std::string& runPath, const std::string& tracePath) {
    const std::string command = std::string("cd '") + VELK_SOURCE_DIR + "' && '" +
                                VELK_REPLAY_TOOL + "' --input '" + runPath + "' --trace '" +
                                tracePath + "'";
    return std::system(command.c_str()) == 0;
}
