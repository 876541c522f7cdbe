// Measures, side by side, the game's window host and a bare SDL loop: frame intervals over 600
// frames (mean, 99th percentile of the distance from 1/60 s, the longest), CPU use, and the time
// from process start to the first frame on screen. Each loop runs in a fresh process that this
// program starts, so start-up counts from the moment the process is launched (the median of
// several launches).
//
//   pacing_bench [--frames N]                    both loops and the table (run under Xvfb)
//   pacing_bench --scaled [--frames N]           the game and a bare texture loop at 3x, at once
//                                                (ScaledRun.cpp; needs a 3840 x 2160 screen)
//   pacing_bench --run game|bare|game-scaled|bare-scaled [--frames N]
//                                                one loop; prints its raw figures
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/pacing/LoopTimes.h"
#include "platform/Platform.h"

// Plays two roles, chosen in main. With --run it is a child that runs one loop and prints raw
// stamps and times through RunOne; otherwise it is the parent, which starts copies of itself with
// Spawn, reads their line back in Collect and turns it into Figures with Summarise. The printf in
// RunOne and the sscanf in Collect form one text format and must change together. A failed launch
// or loop travels back as Figures whose ok is false, which the parent checks on the measured runs
// before it prints a table.
extern char** environ;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kStartupLaunches = 7;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Takes the middle of the sorted copy: index 3 of seven launches. The list must not be empty.
    return values[values.size() / 2];
}

// Mirrors RunBareLoop step for step so that the two are comparable, with the platform layer in
// place of direct SDL calls. It adds no wait of its own, so the pacing measured is what the
// platform calls give.
LoopTimes RunGameHost(int frames) {
    LoopTimes times;
    SetPlatformHost(PlatformHost::Window);
    SetWindowed(true);
    SetWindowTitle("Velkaronde");
    SetScreenMode(640, 480);
    if (StartPlatform() != 0) {
        return times;
    }
    SetClearColor(0, 0, 0);
    double cpuStart = 0.0;
    std::int64_t wallStart = 0;
    bool closed = false;
    for (int frame = 0; frame <= frames; ++frame) {
        if (PumpMessages() != 0) {
            // A closed window makes the whole run invalid, since ok becomes false and RunOne then
            // exits with 1.
            closed = true;
            break;
        }
        ClearScreen();
        for (int i = 0; i < 5; ++i) {
            // DrawRect gets opposite corners where SDL_Rect takes a size: 40 to 104 and 100 to 148
            // give the same 64 x 48 rectangle as the bare loop draws.
            DrawRect(40 + 100 * i, 100 + (frame % 60), 104 + 100 * i, 148 + (frame % 60),
                     MakeColor(255, 40 * i, 0), true);
        }
        PresentFrame();
        const std::int64_t now = MonotonicNs();
        if (frame == 0) {
            // Counting starts after the first present, which keeps start-up work out of the CPU
            // and wall figures.
            times.firstPresentNs = now;
            cpuStart = CpuSecondsUsed();
            wallStart = now;
        } else {
            times.presentNs.push_back(now);
        }
    }
    times.cpuSeconds = CpuSecondsUsed() - cpuStart;
    times.wallSeconds = static_cast<double>(MonotonicNs() - wallStart) / 1e9;
    times.ok = !closed;
    EndPlatform();
    return times;
}

struct Figures {
    bool ok = false;
    double meanMs = 0.0;
    double p99DeviationMs = 0.0;
    double longestMs = 0.0;
    double cpuPercent = 0.0;
    double startupMs = 0.0;
};

// launchNs comes from the parent and the stamps from the child; they can be subtracted because
// both read CLOCK_MONOTONIC on one machine.
Figures Summarise(const LoopTimes& times, std::int64_t launchNs) {
    Figures f;
    // With no interval there is nothing to average or rank, so the default Figures go back with ok
    // false.
    if (!times.ok || times.presentNs.empty()) {
        return f;
    }
    std::vector<double> intervals;
    std::vector<double> deviations;
    // The first present opens the first interval, so there are as many intervals as entries in
    // presentNs.
    std::int64_t previous = times.firstPresentNs;
    for (std::int64_t t : times.presentNs) {
        const double ms = static_cast<double>(t - previous) / 1e6;
        intervals.push_back(ms);
        deviations.push_back(std::fabs(ms - kFrameMs));
        previous = t;
    }
    // The intervals add up to last minus first, so the mean needs only the two end stamps.
    f.meanMs = static_cast<double>(times.presentNs.back() - times.firstPresentNs) / 1e6 /
               static_cast<double>(intervals.size());
    std::sort(deviations.begin(), deviations.end());
    // For 600 frames the rank is 594, which is index 593 and leaves six larger deviations above
    // it; a single frame gives rank 1 and index 0.
    const std::size_t rank = static_cast<std::size_t>(
        std::ceil(0.99 * static_cast<double>(deviations.size()))); // nearest rank
    f.p99DeviationMs = deviations[std::max<std::size_t>(rank, 1) - 1];
    f.longestMs = *std::max_element(intervals.begin(), intervals.end());
    // CPU time covers all threads of the process, so this can exceed 100 when several cores are
    // busy.
    f.cpuPercent = 100.0 * times.cpuSeconds / times.wallSeconds;
    f.startupMs = static_cast<double>(times.firstPresentNs - launchNs) / 1e6;
    f.ok = true;
    return f;
}

// Child side: runs one loop and prints the raw figures on one line of stdout.
constexpr int kScale = 3;
constexpr int kScaledWarmUp = 300; // the logo and the title: the game is past loading

// An unknown loop name matches no branch, so times.ok stays false and the call ends in the error
// below. That message goes to stderr because the parent parses stdout.
int RunOne(const std::string& which, int frames) {
    LoopTimes times;
    if (which == "game") {
        times = RunGameHost(frames);
    } else if (which == "bare") {
        times = RunBareLoop(frames);
    } else if (which == "game-scaled") {
        times = RunScaledGame(kScaledWarmUp, frames, kScale);
    } else if (which == "bare-scaled") {
        times = RunScaledBareLoop(kScaledWarmUp, frames, kScale);
    }
    if (!times.ok) {
        std::fprintf(stderr, "pacing_bench: the %s loop did not run\n", which.c_str());
        return 1;
    }
    std::printf("first %lld cpu %.6f wall %.6f frames",
                static_cast<long long>(times.firstPresentNs), times.cpuSeconds, times.wallSeconds);
    for (std::int64_t t : times.presentNs) {
        std::printf(" %lld", static_cast<long long>(t));
    }
    std::printf("\n");
    return 0;
}

// A started loop as the parent holds it: the process to wait for, the read end of its stdout pipe,
// and the time just before launch. Collect must be called once for each started child, as it
// closes the pipe and reaps the process.
struct Child {
    pid_t pid = 0;
    int output = -1;
    std::int64_t launchNs = 0;
};

// Parent side: starts a child for one loop; pid 0 when it could not start.
Child Spawn(const char* self, const std::string& which, int frames) {
    Child started;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return started;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the write end of the pipe, so RunOne can use plain printf.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string frameText = std::to_string(frames);
    // The array borrows its text from self, which and frameText, which must live until posix_spawn
    // returns. The closing nullptr ends the list.
    std::vector<char*> argv = {const_cast<char*>(self),
                               const_cast<char*>("--run"),
                               const_cast<char*>(which.c_str()),
                               const_cast<char*>("--frames"),
                               const_cast<char*>(frameText.c_str()),
                               nullptr};
    pid_t child = 0;
    // Taken before the spawn, so that process creation and program loading count as start-up.
    started.launchNs = MonotonicNs();
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or the read loop in Collect would never
    // see end of file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return started;
    }
    started.pid = child;
    started.output = pipeFds[0];
    return started;
}

// Reads a child's figures back once it has ended.
Figures Collect(const Child& child) {
    if (child.pid == 0) {
        return {};
    }
    std::string output;
    char buffer[65536];
    ssize_t n = 0;
    // The pipe is drained before waitpid: a child with more output than the pipe holds would block
    // in its write and never exit if the parent waited first.
    while ((n = read(child.output, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }

    LoopTimes times;
    long long first = 0;
    int used = 0;
    // %n stores how many characters were read and does not add to the return value, so three
    // conversions mean success. The stamps start at that offset.
    if (std::sscanf(output.c_str(), "first %lld cpu %lf wall %lf frames%n", &first,
                    &times.cpuSeconds, &times.wallSeconds, &used) != 3) {
        return {};
    }
    times.firstPresentNs = first;
    const char* at = output.c_str() + used;
    char* end = nullptr;
    // strtoll leaves end equal to at when no number follows, which happens at the closing newline
    // and ends the loop.
    for (long long t = std::strtoll(at, &end, 10); end != at; t = std::strtoll(at, &end, 10)) {
        times.presentNs.push_back(t);
        at = end;
    }
    times.ok = true;
    return Summarise(times, child.launchNs);
}

// Blocks until the child has ended, so successive launches never overlap; RunScaled splits the two
// steps to get the overlap.
Figures Launch(const char* self, const std::string& which, int frames) {
    return Collect(Spawn(self, which, frames));
}

// format must hold exactly one conversion for a double, as both values are printed with it.
void PrintRow(const char* label, double game, double bare, const char* format) {
    char a[32];
    char b[32];
    std::snprintf(a, sizeof a, format, game);
    std::snprintf(b, sizeof b, format, bare);
    std::printf("%-36s %12s %12s\n", label, a, b);
}

// The game and the bare loop at 3x, at the same time, side by side on one screen.
int RunScaled(const char* self, int frames) {
    const Child gameChild = Spawn(self, "game-scaled", frames);
    const Child bareChild = Spawn(self, "bare-scaled", frames);
    // Both children are already running here. The second one's output can wait in its pipe,
    // because RunOne prints only after its loop has finished measuring.
    const Figures game = Collect(gameChild);
    const Figures bare = Collect(bareChild);
    if (!game.ok || !bare.ok) {
        std::fprintf(stderr, "pacing_bench: a scaled loop failed to run (is there a 3840 x 2160 "
                             "screen?)\n");
        return 1;
    }
    const double gameRate = 1000.0 / game.meanMs;
    const double bareRate = 1000.0 / bare.meanMs;
    std::printf("%dx (1920 x 1440), both at once, %d frames each after %d of warm-up\n\n", kScale,
                frames, kScaledWarmUp);
    std::printf("%-36s %12s %12s\n", "", "game", "bare SDL");
    PrintRow("frames a second", gameRate, bareRate, "%.2f");
    PrintRow("p99 |interval - 16.667| (ms)", game.p99DeviationMs, bare.p99DeviationMs, "%.3f");
    PrintRow("longest interval (ms)", game.longestMs, bare.longestMs, "%.3f");
    PrintRow("CPU use (% of one core)", game.cpuPercent, bare.cpuPercent, "%.1f");
    // The verdict is only printed; the exit code stays 0 either way. With the bare loop at 60 a
    // second, the limit is 57.
    std::printf("\ngame within 5%% of the bare loop's rate: %s (%.1f%%)\n",
                gameRate >= bareRate * 0.95 ? "yes" : "NO", 100.0 * gameRate / bareRate);
    return 0;
}

} // namespace

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double CpuSecondsUsed() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart: 1.7 s user and 0.6 s system give 1 + 1.3 = 2.3.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char** argv) {
    int frames = 600;
    std::string run;
    bool scaled = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            // Zero, negative or non-numeric text becomes 1, so a loop that completes has at least
            // one interval.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--run" && i + 1 < argc) {
            run = argv[++i];
        } else if (arg == "--scaled") {
            scaled = true;
        } else {
            std::fprintf(stderr, "usage: pacing_bench [--frames N] [--scaled | --run "
                                 "game|bare|game-scaled|bare-scaled]\n");
            return 2;
        }
    }
    // --run wins over --scaled, and a child returns here before it could start children of its
    // own.
    if (!run.empty()) {
        return RunOne(run, frames);
    }

    char self[4096];
    // readlink writes no terminator, so one byte is held back for the zero added below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "pacing_bench: cannot find my own program file\n");
        return 1;
    }
    self[length] = '\0';
    if (scaled) {
        return RunScaled(self, frames);
    }

    // A short run of each first, so that neither pays for a cold disk cache. Start-up varies a
    // lot from one launch to the next, so it is the median of several launches, taken in turns.
    Launch(self, "game", 1);
    Launch(self, "bare", 1);
    std::vector<double> gameStarts;
    std::vector<double> bareStarts;
    for (int i = 0; i < kStartupLaunches; ++i) {
        // One frame is enough here, since only the time to the first present is kept.
        gameStarts.push_back(Launch(self, "game", 1).startupMs);
        bareStarts.push_back(Launch(self, "bare", 1).startupMs);
    }
    Figures game = Launch(self, "game", frames);
    Figures bare = Launch(self, "bare", frames);
    if (!game.ok || !bare.ok) {
        std::fprintf(stderr, "pacing_bench: a loop failed to run (is there a display?)\n");
        return 1;
    }
    // The long run's own start-up time is replaced by the median of the short launches.
    game.startupMs = Median(gameStarts);
    bare.startupMs = Median(bareStarts);

    std::printf("%d frames each, target interval %.3f ms\n\n", frames, kFrameMs);
    std::printf("%-36s %12s %12s\n", "", "game host", "bare SDL");
    PrintRow("mean frame interval (ms)", game.meanMs, bare.meanMs, "%.4f");
    PrintRow("p99 |interval - 16.667| (ms)", game.p99DeviationMs, bare.p99DeviationMs, "%.3f");
    PrintRow("longest interval (ms)", game.longestMs, bare.longestMs, "%.3f");
    PrintRow("CPU use (% of one core)", game.cpuPercent, bare.cpuPercent, "%.1f");
    PrintRow("start-up to first present (ms, median)", game.startupMs, bare.startupMs, "%.1f");

    // A tenth of a percent is about 0.017 ms, so means from 16.650 to 16.683 ms pass.
    const bool meanOk = std::fabs(game.meanMs - kFrameMs) <= kFrameMs * 0.001;
    const bool p99Ok = game.p99DeviationMs <= bare.p99DeviationMs + 0.5;
    const bool cpuOk = game.cpuPercent <= bare.cpuPercent + 5.0;
    std::printf("\nmean within 0.1%% of 16.667 ms: %s\n", meanOk ? "yes" : "NO");
    std::printf("p99 no worse than bare + 0.5 ms:  %s\n", p99Ok ? "yes" : "NO");
    std::printf("CPU no worse than bare + 5 points: %s\n", cpuOk ? "yes" : "NO");
    std::printf("start-up within bare + 50 ms:      %s\n",
                game.startupMs <= bare.startupMs + 50.0 ? "yes" : "NO");
    return 0;
}
