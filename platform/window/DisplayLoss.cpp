// A lost display or a window destroyed from outside ends the game with one line and exit code 1.
//
// Xlib's own handlers print several lines and call exit(), whose clean-up then talks to the dead
// connection or the missing window again and fails inside it. Neither handler may call back into
// Xlib, and neither returns: a failed request leaves the renderer with nonsense (a window of
// undefined size), and the frame that follows would go on drawing with it. So each writes its line
// and ends the process at once with quick_exit, without the clean-up: only what was registered
// with at_quick_exit runs (the player's run file is finished there; none of it touches the
// display), and the sound and the worker threads end with the process.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/WindowHost.h"

#ifdef VELK_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace window_host {

#ifdef VELK_HAVE_X11
namespace {

// Xlib may call a handler again on the way out; the line is written, and the quick exit's
// handlers run, once.
void SayOnceAndEnd(const char* line) {
    static bool said = false;
    if (said) {
        std::_Exit(kDisplayLostExitCode);
    }
    said = true;
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::quick_exit(kDisplayLostExitCode);
}

int OnDisplayLost(Display* /*display*/) {
    SayOnceAndEnd("velkaronde: the display went away (the connection to the X server was lost); "
                  "the game ends\n");
    return 0;
}

// The core protocol's error names, by code (XGetErrorText would call into Xlib).
const char* ErrorName(int code) {
    static const char* const kNames[] = {
        nullptr,     "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
        "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
        "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation"};
    return code > 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[code]
                                                                                 : nullptr;
}

// A request the X server refused. While the game runs, SDL and the GL driver put their own
// handlers in place around the requests they expect to fail; what reaches this one means the
// window the game draws into is gone (destroyed by another program) or the server will not take
// what the renderer sends.
int OnProtocolError(Display* /*display*/, XErrorEvent* error) {
    const char* name = ErrorName(error->error_code);
    char code[24];
    if (name == nullptr) {
        std::snprintf(code, sizeof code, "%d", error->error_code);
        name = code;
    }
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    char line[256];
    std::snprintf(line, sizeof line, "velkaronde: %s (X error %s, request %d); the game ends\n",
                  windowGone ? "the game's window was closed by another program"
                             : "the X server refused what the game drew",
                  name, error->request_code);
    SayOnceAndEnd(line);
    return 0;
}

} // namespace

void WatchForLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(OnDisplayLost);
        XSetErrorHandler(OnProtocolError);
    }
}
#else
void WatchForLostDisplay() {}
#endif

} // namespace window_host
