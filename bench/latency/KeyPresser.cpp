/*
 * Start opens an X connection and hands it to a worker thread, which then uses and closes it. The
 * worker fills the press list without a lock, so read the list only after Join.
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <random>

#include "bench/latency/Latency.h"

// Destroying a joinable std::thread ends the program, and the worker still writes to this object.
KeyPresser::~KeyPresser() {
    Join();
}

bool KeyPresser::Start(int presses, std::uint32_t seed) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &event, &error, &major, &minor) == 0) {
        XCloseDisplay(display);
        return false;
    }
    const int screen = DefaultScreen(display);
    XTestFakeMotionEvent(display, screen, DisplayWidth(display, screen) / 2,
                         DisplayHeight(display, screen) / 2, 0);
    XFlush(display);
    // Reset before the worker exists, so neither write can race with it.
    done_ = false;
    presses_.clear();
    thread_ = std::thread([this, display, presses, seed] { Run(display, presses, seed); });
    return true;
}

void KeyPresser::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void KeyPresser::Run(void* opaque, int presses, std::uint32_t seed) {
    auto* display = static_cast<Display*>(opaque);
    const KeyCode key = XKeysymToKeycode(display, XK_x);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> gapMs(150.0, 350.0);
    std::uniform_real_distribution<double> holdMs(40.0, 90.0);
    // Deadlines add up from one start, so late wakes don't accumulate: 200 ms gaps and 50 ms holds
    // press at 200, 450 and 700 ms.
    std::int64_t at = MonotonicNs();
    for (int i = 0; i < presses; ++i) {
        Press press;
        at += static_cast<std::int64_t>(gapMs(random) * 1e6);
        WaitUntil(at);
        press.downNs = MonotonicNs();
        XTestFakeKeyEvent(display, key, True, 0);
        // Xlib buffers requests; unflushed, the press would leave well after its timestamp.
        XFlush(display);
        at += static_cast<std::int64_t>(holdMs(random) * 1e6);
        WaitUntil(at);
        press.upNs = MonotonicNs();
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        presses_.push_back(press);
    }
    XCloseDisplay(display);
    done_ = true;
}
