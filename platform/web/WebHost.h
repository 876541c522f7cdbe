// The web host: the page's canvas drawn through SDL's renderer (WebGL, or SDL's software renderer
// when the browser gives no WebGL), the keyboard and gamepads through SDL, the browser's sound
// through SDL_mixer (each through sdl/), and frames called by the browser and held to 60 a second.
// No threads: sounds are decoded on the page's own thread, one a frame, or at once when one is
// started before its turn. What its files share.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Host.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/web/BrowserPacer.h"

namespace web_host {

// The page's clock; the browser calls the frames (RunFrames), the pacer decides how many run.
class WebClock : public platform_host::Clock {
  public:
    explicit WebClock(sdl_host::MixerAudio& audio) : audio_(audio) {}
    std::int64_t NowNs() override;
    void WaitForFrame() override {} // the browser decides when the page is called
    void FrameShown() override;
    void RunFrames(bool (*step)(void*), void* context) override;

  private:
    static void Tick(void* clock);

    sdl_host::MixerAudio& audio_; // decodes one sound at each frame
    BrowserPacer pacer_;
    bool (*step_)(void*) = nullptr;
    void* context_ = nullptr;
    bool firstFrameShown_ = false;
};

std::unique_ptr<platform_host::Video> MakeWebVideo();
std::unique_ptr<platform_host::Input> MakeWebInput();
std::unique_ptr<sdl_host::MixerAudio> MakeWebAudio();

} // namespace web_host
