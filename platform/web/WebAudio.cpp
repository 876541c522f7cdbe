// The web host's sound: the mixer (sdl/MixerAudio.h) into the browser's audio, one waiting sound
// decoded at each presented frame (there are no threads). Browsers keep a page silent until the
// player presses a key or clicks; SDL resumes the sound then, so the title music starts with the
// first key press.
#include "platform/web/WebHost.h"

namespace web_host {

namespace {

class BrowserAudio : public sdl_host::MixerAudio {
  public:
    BrowserAudio() : MixerAudio(Decoding::OneAFrame) {}

  protected:
    bool OpenDevice() override {
        if (!OpenMixer()) {
            LogWarning("no sound in this browser (%s); sounds are timed by the frames",
                       SDL_GetError());
            return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<sdl_host::MixerAudio> MakeWebAudio() {
    return std::make_unique<BrowserAudio>();
}

} // namespace web_host
