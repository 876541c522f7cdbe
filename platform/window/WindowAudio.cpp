// The window host's sound: Ogg Vorbis through SDL2_mixer.
//
// Load returns at once; a worker thread decodes the whole track into a chunk (about 110 ms per
// minute of music), so a long track never holds start-up. A start asked for before the decode is
// done is kept and carried out by the worker once the chunk is ready. Every sound owns one mixer
// channel, so any number of sounds play at once. The shell's effects are kept in the same table
// under negative keys, each with a channel of its own, so the game's sounds never share a channel
// with one; the game's volume and pause are set channel by channel on the game's sounds only. With
// no sound card the mixer runs on SDL's silent dummy driver, so sounds still take their real time.
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChunkSize = 1024;
constexpr int kFirstChannelCount = 16;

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

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 2, kMixerChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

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

struct MixerSound {
    std::string path;
    int channel = 0;
    std::vector<unsigned char> bytes; // the Ogg file until the worker decodes it
    Mix_Chunk* chunk = nullptr;
    bool decodeDone = false; // chunk holds the sound, or the decode failed
    bool pendingStart = false;
    int pendingLoops = 0;
    bool effect = false; // the shell's, under the key -handle
};

class WindowAudio : public platform_host::Audio {
  public:
    ~WindowAudio() override { End(); }

    void Start() override {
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
        if (open) {
            Mix_Init(MIX_INIT_OGG);
            std::lock_guard<std::mutex> lock(mutex_);
            channelsAllocated_ = Mix_AllocateChannels(kFirstChannelCount);
            mixerOpen_ = true;
        }
    }

    void End() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopWorker_ = true;
            decodeQueue_.clear();
        }
        wake_.notify_all();
        if (worker_.joinable()) {
            worker_.join();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (mixerOpen_) {
            Mix_HaltChannel(-1);
        }
        for (auto& entry : sounds_) {
            if (entry.second.chunk != nullptr) {
                Mix_FreeChunk(entry.second.chunk);
            }
        }
        sounds_.clear();
        nextChannel_ = 0;
        stopWorker_ = false;
        if (mixerOpen_) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mixerOpen_ = false;
            channelsAllocated_ = 0;
        }
    }

    void Load(int handle, std::vector<unsigned char>&& bytes, const std::string& path) override {
        Add(handle, std::move(bytes), path, false);
    }

    void LoadEffect(int handle, std::vector<unsigned char>&& bytes,
                    const std::string& path) override {
        Add(-handle, std::move(bytes), path, true);
    }

    void PlayEffect(int handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        MixerSound* sound = Find(-handle);
        if (sound != nullptr && sound->chunk != nullptr) {
            Mix_PlayChannel(sound->channel, sound->chunk, 0);
        }
    }

    void SetEffectsVolume(int percent) override {
        std::lock_guard<std::mutex> lock(mutex_);
        effectsVolume_ = percent * MIX_MAX_VOLUME / 100;
        ApplyVolumes();
    }

    void Add(int key, std::vector<unsigned char>&& bytes, const std::string& path, bool effect) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!mixerOpen_) {
            return;
        }
        MixerSound sound;
        sound.path = path;
        sound.effect = effect;
        sound.channel = nextChannel_++;
        if (sound.channel >= channelsAllocated_) {
            channelsAllocated_ = Mix_AllocateChannels(channelsAllocated_ * 2);
        }
        Mix_Volume(sound.channel, effect ? effectsVolume_ : volume_);
        sound.bytes = std::move(bytes);
        sounds_.emplace(key, std::move(sound));
        decodeQueue_.push_back(key);
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { DecodeLoop(); });
        }
        wake_.notify_one();
    }

    bool Plays(int handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const MixerSound* sound = Find(handle);
        return sound != nullptr && !(sound->decodeDone && sound->chunk == nullptr);
    }

    bool Play(int handle, bool looped) override {
        std::lock_guard<std::mutex> lock(mutex_);
        MixerSound* sound = Find(handle);
        if (sound == nullptr) {
            return false;
        }
        const int loops = looped ? -1 : 0;
        if (!sound->decodeDone) {
            sound->pendingStart = true; // the decode worker starts it when the chunk is ready
            sound->pendingLoops = loops;
            return true;
        }
        return Mix_PlayChannel(sound->channel, sound->chunk, loops) != -1;
    }

    void Stop(int handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (MixerSound* sound = Find(handle)) {
            sound->pendingStart = false;
            Mix_HaltChannel(sound->channel);
        }
    }

    void SetVolume(int percent) override {
        std::lock_guard<std::mutex> lock(mutex_);
        volume_ = percent * MIX_MAX_VOLUME / 100;
        ApplyVolumes();
    }

    void Pause(bool paused) override {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = paused;
        if (mixerOpen_) {
            for (const auto& entry : sounds_) {
                if (!entry.second.effect) {
                    if (paused) {
                        Mix_Pause(entry.second.channel);
                    } else {
                        Mix_Resume(entry.second.channel);
                    }
                }
            }
        }
    }

    bool Playing(int handle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        const MixerSound* sound = Find(handle);
        return sound != nullptr && (sound->pendingStart || Mix_Playing(sound->channel) != 0);
    }

  private:
    void ApplyVolumes() {
        if (!mixerOpen_) {
            return;
        }
        for (const auto& entry : sounds_) {
            Mix_Volume(entry.second.channel, entry.second.effect ? effectsVolume_ : volume_);
        }
    }

    MixerSound* Find(int handle) {
        auto it = sounds_.find(handle);
        return it == sounds_.end() ? nullptr : &it->second;
    }

    void DecodeLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopWorker_ || !decodeQueue_.empty(); });
            if (stopWorker_) {
                return;
            }
            const int handle = decodeQueue_.front();
            decodeQueue_.pop_front();
            MixerSound* sound = Find(handle);
            if (sound == nullptr) {
                continue;
            }
            std::vector<unsigned char> bytes = std::move(sound->bytes);
            const std::string path = sound->path;
            lock.unlock();
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            const std::string reason = chunk == nullptr ? Mix_GetError() : "";
            lock.lock();
            sound = Find(handle);
            if (sound == nullptr || stopWorker_) {
                if (chunk != nullptr) {
                    Mix_FreeChunk(chunk);
                }
                if (stopWorker_) {
                    return;
                }
                continue;
            }
            sound->chunk = chunk;
            sound->decodeDone = true;
            if (chunk == nullptr) {
                LogWarning("cannot decode the sound %s: %s; it plays silently", path.c_str(),
                           reason.c_str());
                sound->pendingStart = false;
            } else if (sound->pendingStart && !sound->effect) {
                sound->pendingStart = false;
                Mix_PlayChannel(sound->channel, chunk, sound->pendingLoops);
                if (paused_) {
                    Mix_Pause(sound->channel); // started for a game that is paused now
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool mixerOpen_ = false;
    int volume_ = MIX_MAX_VOLUME;        // the game's sounds', set by the player
    int effectsVolume_ = MIX_MAX_VOLUME; // the shell's effects'
    int nextChannel_ = 0;
    bool paused_ = false;
    int channelsAllocated_ = 0;
    std::unordered_map<int, MixerSound> sounds_;
    std::deque<int> decodeQueue_;
    std::thread worker_;
    bool stopWorker_ = false;
};

} // namespace

std::unique_ptr<platform_host::Audio> MakeWindowAudio() {
    return std::make_unique<WindowAudio>();
}

} // namespace window_host
