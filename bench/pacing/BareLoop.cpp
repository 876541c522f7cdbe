// The comparison: what a plain SDL program does to show 60 frames a second.
#include <SDL.h>

#include "bench/pacing/LoopTimes.h"

// Presents frames + 1 times and stamps each one: frame 0 sets the base for the CPU and wall
// figures, and the later stamps go into presentNs, so 600 frames give 600 intervals. A failed
// setup returns early with ok still false; a quit event ends the loop and leaves ok false as well.
LoopTimes RunBareLoop(int frames) {
    LoopTimes times;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return times;
    }
    SDL_Window* window =
        SDL_CreateWindow("Velkaronde", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (renderer == nullptr) {
        SDL_Quit();
        return times;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Vsync is only a request at creation, so the renderer is asked what it gave; the answer
    // decides whether the loop has to wait by itself.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    double cpuStart = 0.0;
    std::int64_t wallStart = 0;
    bool quit = false;
    for (int frame = 0; frame <= frames && !quit; ++frame) {
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 5; ++i) {
            const SDL_Rect rect{40 + 100 * i, 100 + (frame % 60), 64, 48};
            SDL_SetRenderDrawColor(renderer, 255, static_cast<Uint8>(40 * i), 0, 255);
            SDL_RenderFillRect(renderer, &rect);
        }
        SDL_RenderPresent(renderer);
        if (!vsync) {
            // Time already spent on events, drawing and the present comes off the wait: 5 ms spent
            // leaves a delay of 11 ms. The stamp is taken after it, so the wait counts in the
            // interval.
            const Uint32 spent = SDL_GetTicks() - frameStart;
            if (spent < 16) {
                SDL_Delay(16 - spent);
            }
        }
        const std::int64_t now = MonotonicNs();
        if (frame == 0) {
            times.firstPresentNs = now;
            cpuStart = CpuSecondsUsed();
            wallStart = now;
        } else {
            times.presentNs.push_back(now);
        }
    }
    times.cpuSeconds = CpuSecondsUsed() - cpuStart;
    times.wallSeconds = static_cast<double>(MonotonicNs() - wallStart) / 1e9;
    times.ok = !quit;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return times;
}
