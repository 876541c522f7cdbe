// A lost display (the X server gone, or the game's connection to it killed) ends the game with
// one line and exit code 1. Xlib's own handler prints three lines and calls exit(), whose
// clean-up then talks to the dead connection again and fails inside it.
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

int OnDisplayLost(Display* /*display*/) {
    // Xlib calls this once more if anything touches the connection on the way out; the line is
    // written once.
    static bool said = false;
    if (!said) {
        said = true;
        std::fputs("velkaronde: the display went away (the connection to the X server was lost); "
                   "the game ends\n",
                   stderr);
        std::fflush(stderr);
    }
    // Nothing can be drawn or read any more: the process ends here, without the clean-up that
    // would talk to the display. The sound and the worker threads end with it.
    std::_Exit(kDisplayLostExitCode);
}

} // namespace

void WatchForLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(OnDisplayLost);
    }
}
#else
void WatchForLostDisplay() {}
#endif

} // namespace window_host
