// The comparison: a plain SDL program that reads its input as late as a 60 Hz grid allows. Each
// frame it waits for the frame's time, polls its events, draws what they changed and presents at
// once. Its picture is a square whose place is the number of presses seen, so the first frame
// that differs from the run without a press is the first that has counted it.
// With `wholePicture` it shows its frames as the game's window host does: composed in a 640 x 480
// picture in memory, uploaded into a streaming texture and copied into the window.
#include <SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bench/latency/Latency.h"

namespace {

constexpr std::int64_t kPeriodNs = 16666667;
constexpr int kFramesAfterLastPress = 30;

} // namespace

LoopResult RunBareLoop(int presses, std::uint32_t seed, bool wholePicture) {
    LoopResult result;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return result;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer != nullptr && wholePicture
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                   SDL_TEXTUREACCESS_STREAMING, 640, 480)
                               : nullptr;
    if (renderer == nullptr || (wholePicture && texture == nullptr)) {
        SDL_Quit();
        return result;
    }
    std::vector<Uint32> pixels(wholePicture ? std::size_t{640} * 480 : 0);
    const int savedSlack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);

    KeyPresser presser;
    std::vector<std::int64_t> presentNs;
    std::vector<int> countShown; // per frame
    int count = 0;
    int framesAfter = -1;
    bool quit = false;
    std::int64_t deadline = MonotonicNs();
    for (int frame = 0; !quit && framesAfter < kFramesAfterLastPress; ++frame) {
        WaitUntil(deadline);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                event.key.keysym.scancode == SDL_SCANCODE_X) {
                ++count;
            }
        }
        const SDL_Rect square{(count * 16) % 576, 200, 64, 64};
        if (wholePicture) {
            std::fill(pixels.begin(), pixels.end(), 0);
            for (int y = square.y; y < square.y + square.h; ++y) {
                std::fill_n(pixels.begin() + std::ptrdiff_t{y} * 640 + square.x, square.w,
                            0xFFFFFFu);
            }
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            SDL_RenderFillRect(renderer, &square);
        }
        SDL_RenderPresent(renderer);
        const std::int64_t shown = MonotonicNs();
        presentNs.push_back(shown);
        countShown.push_back(count);
        // The next frame's time on a fixed grid; after a stall the grid starts again from now.
        deadline += kPeriodNs;
        if (shown > deadline + kPeriodNs) {
            deadline = shown;
        }
        if (frame == 30 && !presser.Start(presses, seed)) {
            quit = true;
        }
        if (framesAfter >= 0 || presser.Done()) {
            ++framesAfter;
        }
    }
    presser.Join();
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(savedSlack), 0, 0, 0);
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (quit) {
        return result;
    }

    const std::vector<KeyPresser::Press>& sent = presser.Presses();
    result.presses = static_cast<int>(sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        std::size_t frame = 0;
        while (frame < countShown.size() && countShown[frame] <= static_cast<int>(i)) {
            ++frame;
        }
        if (frame == countShown.size()) {
            ++result.unseen;
            continue;
        }
        result.latencyMs.push_back(static_cast<double>(presentNs[frame] - sent[i].downNs) / 1e6);
    }
    result.ok = true;
    return result;
}
