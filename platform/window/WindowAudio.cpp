// The window host's sound: the mixer (sdl/MixerAudio.h) on the sound card, each track decoded
// in the background. With no sound card the mixer runs on SDL's silent dummy driver, so sounds
// still take their real time.
#if defined(__linux__)
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/MixerAudio.h"
#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

#if defined(__linux__)
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr when it finds no card. Our one warning says it all, so its
// error handler is silenced while the device is tried (the same library SDL loads, by soname).
class QuietAlsa {
  public:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_ != nullptr) {
            set_ = reinterpret_cast<int (*)(Handler)>(dlsym(library_, "snd_lib_error_set_handler"));
        }
        if (set_ != nullptr) {
            set_(QuietAlsaError);
        }
    }
    ~QuietAlsa() {
        if (set_ != nullptr) {
            set_(nullptr); // ALSA's own handler again
        }
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
    int (*set_)(Handler) = nullptr;
};
#else
struct QuietAlsa {};
#endif

// True when this machine plainly has nothing to play on: no sound card that the kernel lists and
// no sound server socket. Trying ALSA there costs about 90 ms of start-up (it reads its whole
// configuration before it fails), so such a machine goes straight to the silent driver. A driver
// the user chose with SDL_AUDIODRIVER is always tried.
bool PlainlyNoSoundDevice(std::string& why) {
    if (SDL_getenv("SDL_AUDIODRIVER") != nullptr || SDL_getenv("PULSE_SERVER") != nullptr) {
        return false;
    }
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (access((std::string(runtime) + socket).c_str(), F_OK) == 0) {
                return false;
            }
        }
    }
    std::FILE* cards = std::fopen("/proc/asound/cards", "r");
    if (cards != nullptr) {
        char line[256] = {};
        const bool listed = std::fgets(line, sizeof line, cards) != nullptr &&
                            std::strstr(line, "no soundcards") == nullptr;
        std::fclose(cards);
        if (listed) {
            return false;
        }
    }
    why = "no sound card or sound server found";
    return true;
}

// Opens the sound card, or SDL's silent dummy driver where there is none.
class WindowAudio : public sdl_host::MixerAudio {
  public:
    WindowAudio() : MixerAudio(Decoding::InBackground) {}

  protected:
    bool OpenDevice() override {
        bool open = false;
        std::string why;
        if (!PlainlyNoSoundDevice(why)) {
            QuietAlsa quiet;
            open = OpenMixer();
            if (!open) {
                why = SDL_GetError();
            }
        }
        if (!open) {
            // No sound card (or no ALSA device) here: play on SDL's silent dummy driver instead,
            // so sounds still take their real time and the game behaves the same.
            LogWarning("no audio device (%s); sound plays silently", why.c_str());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open = OpenMixer();
            if (!open) {
                LogWarning("no silent audio driver either (%s); sounds are timed by the frames",
                           SDL_GetError());
            }
        }
        return open;
    }
};

} // namespace

std::unique_ptr<platform_host::Audio> MakeWindowAudio() {
    return std::make_unique<WindowAudio>();
}

} // namespace window_host
