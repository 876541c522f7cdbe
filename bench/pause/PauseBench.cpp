// What the game costs at the title, in play and paused, measured in one run of the real window
// host through the player's shell: a virtual pad starts play from the title, walks right and
// left, then Start pauses. Each part is measured over the same number of frames as user + system
// CPU time of the whole process (every thread, the software rasteriser's too) against wall time.
//
//   pause_bench [--seconds N] [--scale S]     N seconds a part (5), window scale S (1)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/player/PlayerShell.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "platform/tools/PlatformProbe.h"

namespace {

// SDL's game-controller button numbers.
constexpr int kSouth = 0;
constexpr int kStart = 6;
constexpr int kDpadLeft = 13;
constexpr int kDpadRight = 14;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Part {
    const char* name;
    int from = 0; // loop frames [from, to)
    int to = 0;
    double cpuStart = 0.0;
    double wallStart = 0.0;
    double cpu = 0.0;
    double wall = 0.0;
};

class Driver : public FrameFeature {
  public:
    explicit Driver(int frames) {
        // The title after its logo; play from a little after the start; the pause.
        parts_[0] = {"title", 150, 150 + frames};
        startPlay_ = parts_[0].to + 5;
        parts_[1] = {"play", startPlay_ + 30, startPlay_ + 30 + frames};
        pause_ = parts_[1].to + 5;
        parts_[2] = {"paused", pause_ + 30, pause_ + 30 + frames};
        end_ = parts_[2].to;
    }

    Verdict Begin(int frame, GameSession& /*session*/) override {
        if (frame == 5) {
            for (int i = 0; i < 500 && !platform_probe::ControllersReady(); ++i) {
                PumpMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            plugged_ = platform_probe::PlugVirtualPad(problem_);
        }
        for (Part& part : parts_) {
            if (frame == part.from) {
                part.cpuStart = CpuSeconds();
                part.wallStart = WallSeconds();
            }
            if (frame == part.to) {
                part.cpu = CpuSeconds() - part.cpuStart;
                part.wall = WallSeconds() - part.wallStart;
            }
        }
        if (frame >= end_) {
            return GoOn(false);
        }
        const bool playing = frame >= startPlay_ + 10 && frame < pause_;
        const bool right = playing && (frame / 60) % 2 == 0;
        platform_probe::SetVirtualPadButton(kSouth, frame >= startPlay_ && frame < startPlay_ + 2);
        platform_probe::SetVirtualPadButton(kStart, frame >= pause_ && frame < pause_ + 2);
        platform_probe::SetVirtualPadButton(kDpadRight, right);
        platform_probe::SetVirtualPadButton(kDpadLeft, playing && !right);
        PumpMessages();
        return GoOn(true);
    }

    bool Plugged() const { return plugged_; }
    const std::string& Problem() const { return problem_; }
    const Part* Parts() const { return parts_; }

  private:
    Part parts_[3];
    int startPlay_ = 0;
    int pause_ = 0;
    int end_ = 0;
    bool plugged_ = false;
    std::string problem_;
};

} // namespace

int main(int argc, char** argv) {
    int seconds = 5;
    int scale = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--scale") == 0) {
            scale = std::atoi(argv[i + 1]);
        }
    }
    if (seconds < 1 || scale < 1 || scale > 4) {
        std::fprintf(stderr, "usage: pause_bench [--seconds N] [--scale 1-4]\n");
        return 2;
    }
    // A config folder of its own: the player's settings are neither read nor changed.
    char folder[] = "/tmp/velk-pause-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    PlayerShellOptions options;
    options.configFolder = folder;
    options.version = "bench";
    options.seed = 1;
    options.scale = scale;
    PlayerShell shell(options);
    GameRunOptions run;
    run.host = PlatformHost::Window;
    run.dataDir = VELK_SOURCE_DIR;
    std::string problem;
    if (!shell.Prepare(run, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    Driver driver(seconds * 60);
    const int code = RunGame(run, {&driver, &shell});
    platform_probe::UnplugVirtualPad();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (code != 0 || !driver.Plugged()) {
        std::fprintf(stderr, "the run failed (exit %d) %s\n", code, driver.Problem().c_str());
        return 1;
    }
    std::printf("window scale %dx, %d s a part\n", scale, seconds);
    std::printf("%-8s %10s %10s %12s\n", "part", "cpu s", "wall s", "% of a core");
    for (int i = 0; i < 3; ++i) {
        const Part& part = driver.Parts()[i];
        std::printf("%-8s %10.3f %10.3f %12.1f\n", part.name, part.cpu, part.wall,
                    100.0 * part.cpu / part.wall);
    }
    const Part& play = driver.Parts()[1];
    const Part& paused = driver.Parts()[2];
    std::printf("paused / play: %.2f\n", (paused.cpu / paused.wall) / (play.cpu / play.wall));
    return 0;
}
