// What the latency bench's parts share: the key presses sent to the X server, and what each loop
// recorded of the frames it presented.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

std::int64_t MonotonicNs(); // CLOCK_MONOTONIC, the clock the platform's present times use
// Sleeps until shortly before `deadline`, then spins until it has passed (as the window host).
void WaitUntil(std::int64_t deadline);

// Presses and releases X through the X server's test extension, from a thread and a display
// connection of its own, at random moments: a gap of 150 to 350 ms, then held 40 to 90 ms. The
// gaps are drawn from a continuous range, so a press falls anywhere within a frame.
class KeyPresser {
  public:
    struct Press {
        std::int64_t downNs = 0; // just before the press was sent
        std::int64_t upNs = 0;
    };
    ~KeyPresser();
    // Moves the pointer to the middle of the screen (the window there gets the keys) and starts
    // pressing; false when the X server or its test extension is missing.
    bool Start(int presses, std::uint32_t seed);
    bool Done() const { return done_; }
    void Join();
    const std::vector<Press>& Presses() const { return presses_; } // after Join

  private:
    void Run(void* display, int presses, std::uint32_t seed);

    std::thread thread_;
    std::atomic<bool> done_{false};
    std::vector<Press> presses_;
};

// One loop's frames: when each went out and, per press, the frame that first showed it.
struct LoopResult {
    bool ok = false;
    std::vector<double> latencyMs; // one per press whose effect was seen
    int presses = 0;
    int unseen = 0; // presses whose effect no frame showed
};

// The bare SDL loop (BareLoop.cpp): waits for the frame's time, polls, draws, presents. With
// `wholePicture`, each frame is a 640 x 480 picture uploaded and copied, as the game's are.
LoopResult RunBareLoop(int presses, std::uint32_t seed, bool wholePicture);

// The game (GameRuns.cpp): played live in the window host while X is pressed, then each press
// taken out in turn and the run played again on the offscreen host, to find the first frame
// whose picture differs. `readToShownFrames` gets, per seen press, the frames from the one that
// read the key to the one whose picture first differed (0: the same frame).
LoopResult RunGameLoop(int presses, std::uint32_t seed, std::vector<int>& readToShownFrames,
                       bool& livePictureMatches);
