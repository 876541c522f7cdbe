#include "platform/web/WebHost.h"

#include <emscripten.h>

#include "platform/PlatformInternal.h"

namespace web_host {

std::int64_t WebClock::NowNs() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

void WebClock::FrameShown() {
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        // For the page and its test: when the first picture went out, in the page's own clock.
        EM_ASM({ Module.velkFirstFrameMs = performance.now(); });
    }
    audio_.DecodeOne();
}

void WebClock::RunFrames(bool (*step)(void*), void* context) {
    step_ = step;
    context_ = context;
    pacer_.Reset();
    // 0 frames a second: called at each of the browser's animation frames. The call returns
    // at once; the page keeps running after main returns.
    emscripten_set_main_loop_arg(&WebClock::Tick, this, 0, 0);
}

void WebClock::Tick(void* clock) {
    auto* self = static_cast<WebClock*>(clock);
    const int due = self->pacer_.FramesDue(self->NowNs());
    // The last step may end the platform, and this clock with it: nothing of it is used after.
    bool (*step)(void*) = self->step_;
    void* context = self->context_;
    for (int i = 0; i < due; ++i) {
        if (!step(context)) {
            emscripten_cancel_main_loop();
            return;
        }
    }
}

} // namespace web_host

// The frames presented since the platform started, for the page's test of the frame rate.
extern "C" EMSCRIPTEN_KEEPALIVE double velk_presented_frames() {
    return static_cast<double>(platform_internal::PresentedFrameCount());
}

namespace platform_host {

Host MakeWebHost() {
    std::unique_ptr<sdl_host::MixerAudio> audio = web_host::MakeWebAudio();
    Host host;
    host.clock = std::make_unique<web_host::WebClock>(*audio);
    host.video = web_host::MakeWebVideo();
    host.input = web_host::MakeWebInput();
    host.audio = std::move(audio);
    return host;
}

void ShowWebFatal(const char* title, const char* text) {
    // The page shows it over the canvas (its showFatal), the console has it from stderr.
    EM_ASM(
        {
            if (Module.showFatal) {
                Module.showFatal(UTF8ToString($0), UTF8ToString($1));
            }
        },
        title, text);
}

} // namespace platform_host
