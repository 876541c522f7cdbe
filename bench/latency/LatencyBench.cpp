// How long a key takes to reach the screen: from the moment a press is sent to the X server to
// the moment the first picture that shows it went out, in the game's window host and, in the same
// run, in a bare SDL loop that reads its input as late as a 60 Hz grid allows (BareLoop.cpp).
// How the game's frames are found is in GameRuns.cpp.
//
// A third loop, the bare one showing each frame as the game's window host does (a whole 640 x 480
// picture uploaded and copied), tells the cost of that way of showing a frame from the loop's.
//
//   latency_bench [--presses N] [--seed S]     N presses a loop (60); run under Xvfb
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/latency/Latency.h"

namespace {

double Rank(std::vector<double> values, double fraction) { // nearest rank
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

void PrintLoop(const char* name, const LoopResult& loop) {
    std::printf("%-24s %2d presses, %2zu seen, %d unseen; median %.1f ms, p95 %.1f ms, "
                "range %.1f to %.1f ms\n",
                name, loop.presses, loop.latencyMs.size(), loop.unseen, Rank(loop.latencyMs, 0.5),
                Rank(loop.latencyMs, 0.95), Rank(loop.latencyMs, 0.0), Rank(loop.latencyMs, 1.0));
}

} // namespace

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void WaitUntil(std::int64_t deadline) {
    constexpr std::int64_t kSpinNs = 200000;
    const std::int64_t wake = deadline - kSpinNs;
    if (MonotonicNs() < wake) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(wake / 1000000000);
        ts.tv_nsec = static_cast<long>(wake % 1000000000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (MonotonicNs() < deadline) {
    }
}

int main(int argc, char** argv) {
    int presses = 60;
    std::uint32_t seed = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--presses" && i + 1 < argc) {
            presses = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: latency_bench [--presses N] [--seed S]\n");
            return 2;
        }
    }
    XInitThreads(); // the presser's thread has a display connection of its own

    const LoopResult bare = RunBareLoop(presses, seed, false);
    const LoopResult barePicture = RunBareLoop(presses, seed, true);
    if (!bare.ok || bare.latencyMs.empty() || !barePicture.ok || barePicture.latencyMs.empty()) {
        std::fprintf(stderr, "latency_bench: the bare loop did not run (is there an X server "
                             "with the test extension?)\n");
        return 1;
    }
    std::vector<int> readToShown;
    bool liveMatches = false;
    const LoopResult game = RunGameLoop(presses, seed, readToShown, liveMatches);
    if (!game.ok || game.latencyMs.empty()) {
        std::fprintf(stderr, "latency_bench: the game did not run\n");
        return 1;
    }

    std::printf("\nthe same %d presses of X into each loop, at random moments\n", presses);
    PrintLoop("bare SDL", bare);
    PrintLoop("bare SDL, whole picture", barePicture);
    PrintLoop("game", game);
    int sameFrame = 0;
    int maxFrames = 0;
    for (const int frames : readToShown) {
        sameFrame += frames == 0 ? 1 : 0;
        maxFrames = std::max(maxFrames, frames);
    }
    std::printf("game: the frame that read the key showed it for %d of %zu presses (at most %d "
                "frames later); its last live picture %s the offscreen replay's\n",
                sameFrame, readToShown.size(), maxFrames, liveMatches ? "matches" : "DIFFERS FROM");
    std::printf("latency (ms, median/p95): bare SDL %.1f/%.1f, game %.1f/%.1f\n",
                Rank(bare.latencyMs, 0.5), Rank(bare.latencyMs, 0.95), Rank(game.latencyMs, 0.5),
                Rank(game.latencyMs, 0.95));
    return 0;
}
