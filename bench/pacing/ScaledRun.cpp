// The window scaled 3x (1920 x 1440, on a 3840 x 2160 screen), the game and a bare SDL loop side
// by side: the game plays the kept full playthrough with the real data, and the bare loop uploads
// a 640 x 480 picture into a streaming texture and copies it to a window of the same size. Both
// run at once, so both see the same load from the rest of the machine, and both are held to 60
// frames a second.
#include <SDL.h>

#include <ctime>
#include <string>

#include "app/player/PlayerShell.h"
#include "app/runs/RunPlayback.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "bench/pacing/LoopTimes.h"
#include "platform/tools/PlatformProbe.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::int64_t kPeriodNs = 16666667;

// Records the time each frame starts (one frame after the previous present).
class FrameTimes : public FrameFeature {
  public:
    FrameTimes(LoopTimes& times, int warmUp, int frames)
        : times_(times), warmUp_(warmUp), frames_(frames) {}
    Verdict Begin(int frame, GameSession& /*session*/) override {
        if (frame == 0) {
            platform_probe::MoveWindow(0, 0);
        }
        const std::int64_t now = MonotonicNs();
        if (frame == warmUp_) {
            times_.firstPresentNs = now;
            cpuStart_ = CpuSecondsUsed();
        } else if (frame > warmUp_) {
            times_.presentNs.push_back(now);
        }
        if (frame == warmUp_ + frames_) {
            times_.cpuSeconds = CpuSecondsUsed() - cpuStart_;
            times_.wallSeconds = static_cast<double>(now - times_.firstPresentNs) / 1e9;
            times_.ok = true;
            return GoOn(false);
        }
        return GoOn(true);
    }

  private:
    LoopTimes& times_;
    int warmUp_;
    int frames_;
    double cpuStart_ = 0.0;
};

void SleepUntil(std::int64_t deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / 1000000000);
    ts.tv_nsec = static_cast<long>(deadline % 1000000000);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

} // namespace

LoopTimes RunScaledGame(int warmUp, int frames, int scale) {
    LoopTimes times;
    RunPlayback playback;
    std::string problem;
    if (!playback.Load(VELK_SOURCE_DIR "/tests/replays/full_playthrough.txt", problem)) {
        return times;
    }
    GameRunOptions options;
    options.host = PlatformHost::Window;
    options.seed = playback.Seed();
    options.dataDir = VELK_SOURCE_DIR;
    options.scale = scale;
    // The recorded run played as --play plays it, through the player's shell (no player's files).
    PlayerShellOptions shellOptions;
    shellOptions.seed = options.seed;
    shellOptions.keepSeed = true;
    shellOptions.scale = scale;
    shellOptions.playback = &playback.Script();
    PlayerShell shell(shellOptions);
    if (!shell.Prepare(options, problem)) {
        return times;
    }
    FrameTimes hooks(times, warmUp, frames);
    RunGame(options, {&hooks, &shell});
    return times;
}

LoopTimes RunScaledBareLoop(int warmUp, int frames, int scale) {
    LoopTimes times;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return times;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", kWidth * scale, 0, kWidth * scale, kHeight * scale, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (texture == nullptr) {
        SDL_Quit();
        return times;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    double cpuStart = 0.0;
    std::int64_t next = MonotonicNs();
    bool quit = false;
    for (int frame = 0; frame <= warmUp + frames && !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) { // a picture that changes every frame
            pixels[i] = static_cast<Uint32>(i * 2654435761u) ^ static_cast<Uint32>(frame);
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // Held to 60 a second on a fixed grid; a late frame goes out at once.
        next += kPeriodNs;
        const std::int64_t now = MonotonicNs();
        if (next > now) {
            SleepUntil(next);
        } else {
            next = now;
        }
        SDL_RenderPresent(renderer);
        const std::int64_t shown = MonotonicNs();
        if (frame == warmUp) {
            times.firstPresentNs = shown;
            cpuStart = CpuSecondsUsed();
        } else if (frame > warmUp) {
            times.presentNs.push_back(shown);
        }
    }
    times.cpuSeconds = CpuSecondsUsed() - cpuStart;
    times.wallSeconds =
        times.presentNs.empty()
            ? 0.0
            : static_cast<double>(times.presentNs.back() - times.firstPresentNs) / 1e9;
    times.ok = !quit && !times.presentNs.empty();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return times;
}
