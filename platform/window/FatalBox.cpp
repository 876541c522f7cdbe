// The window host's fatal message box. SDL shows it from a process of its own (a fork of the game,
// or zenity) and waits for that process, retrying the wait on every signal, so SIGTERM and SIGINT
// would go unheard for as long as the box is up, and SIGHUP or SIGQUIT would end the game and
// leave the box's process behind. While the box is up the four close it: the box's process is
// killed and the game goes on to end as after any fatal error, with exit code 1.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

// The thread that shows the box; the box's process is its child.
volatile std::sig_atomic_t gBoxThread = 0;

// Writes the decimal digits of `value` at `out`; returns the end.
char* WriteNumber(char* out, long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < static_cast<int>(sizeof digits));
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

// Kills the children of the box's thread; false when none could be found. Only calls that are
// safe in a signal handler.
bool KillBoxProcesses() {
    char path[64] = "/proc/self/task/";
    char* end = WriteNumber(path + sizeof "/proc/self/task/" - 1, gBoxThread);
    const char kChildren[] = "/children";
    for (const char c : kChildren) {
        *end++ = c;
    }
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false; // in the box's own process (SDL's fork), or no /proc: nothing to kill
    }
    char text[512];
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    bool killed = false;
    long pid = 0;
    for (ssize_t i = 0; i <= length; ++i) {
        const char c = i < length ? text[i] : ' ';
        if (c >= '0' && c <= '9') {
            pid = pid * 10 + (c - '0');
        } else if (pid > 0) {
            killed = kill(static_cast<pid_t>(pid), SIGKILL) == 0 || killed;
            pid = 0;
        }
    }
    return killed;
}

void OnEndSignal(int signal) {
    const bool killed = KillBoxProcesses();
    if (signal == SIGALRM || !killed) {
        // No box process to close (the box runs in this process, or is not up yet), or the box
        // did not give way within a second (its process, killed too, goes with this one): end
        // here, as the box's closing would have.
        _exit(kFatalBoxExitCode);
    }
    // SDL may try another kind of box when one fails: that one is not waited for.
    alarm(1);
}

} // namespace

} // namespace window_host

namespace platform_host {

void ShowWindowFatal(const char* title, const char* text) {
    // No display, no box: the line on stderr is enough.
    if (window_host::NoDisplayFound()) {
        return;
    }
    window_host::WindowVideo* running = window_host::RunningVideo();
    window_host::gBoxThread = static_cast<std::sig_atomic_t>(syscall(SYS_gettid));
    struct sigaction ending = {};
    ending.sa_handler = window_host::OnEndSignal;
    sigemptyset(&ending.sa_mask);
    constexpr int kSignals = 5;
    struct sigaction before[kSignals] = {};
    const int signals[kSignals] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGALRM};
    for (int i = 0; i < kSignals; ++i) {
        sigaction(signals[i], nullptr, &before[i]);
        if (before[i].sa_handler != SIG_IGN) { // a game started in the background ignores SIGINT
            sigaction(signals[i], &ending, nullptr);
        }
    }
    // Until now SDL's own handlers took the signals (from SDL_Init on), and the window host's
    // for SIGHUP and SIGQUIT: they only queue a quit, and one that came while the game was
    // loading stops the box from showing at all.
    bool quitAsked = false;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        window_host::PostEndSignalQuit();
        SDL_PumpEvents();
        quitAsked = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    }
    if (!quitAsked) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text,
                                 running != nullptr ? running->Window() : nullptr);
    }
    alarm(0);
    for (int i = 0; i < kSignals; ++i) {
        sigaction(signals[i], &before[i], nullptr);
    }
}

} // namespace platform_host
