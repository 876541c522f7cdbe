// Sound: Ogg Vorbis through SDL2_mixer, or a simulated clock where there is no mixer.
//
// LoadSoundFile reads the file, takes its length from the Ogg stream (rate from the Vorbis
// identification header, sample count from the granule position of the stream's last page) and
// returns a handle at once. With the mixer open, a worker thread decodes the whole track into a
// chunk (about 110 ms per minute of music), so a long track never holds start-up; a start asked
// for before the decode is done is kept and carried out by the worker once the chunk is ready.
// Every handle owns one mixer channel, so any number of sounds play at once.
//
// Without a mixer (the offscreen host, or a machine where even SDL's dummy driver fails), and for a
// track the mixer cannot decode, a sound plays on the frame clock: started once in frame F it lasts
// D = samples / rate seconds and plays in frame G while (G - F) < D * 60; looped, it plays until
// stopped. Integer arithmetic keeps it identical on every machine.
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PlatformInternal.h"

namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChunkSize = 1024;
constexpr int kFirstChannelCount = 16;

struct SoundEntry {
    std::string path;
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    int channel = 0;
    // The frame clock.
    bool started = false;
    bool looped = false;
    std::uint64_t startFrame = 0;
    // The mixer.
    std::vector<unsigned char> bytes; // the Ogg file until the worker decodes it
    Mix_Chunk* chunk = nullptr;
    bool decodeDone = false; // chunk holds the sound, or the decode failed
    bool pendingStart = false;
    int pendingLoops = 0;
};

struct AudioState {
    std::mutex mutex;
    std::condition_variable wake;
    bool mixerOpen = false;
    int channelsAllocated = 0;
    std::unordered_map<int, std::unique_ptr<SoundEntry>> sounds;
    int nextHandle = 1;
    std::deque<int> decodeQueue;
    std::thread worker;
    bool stopWorker = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

std::uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t ReadLe64(const unsigned char* p) {
    return static_cast<std::uint64_t>(ReadLe32(p)) | static_cast<std::uint64_t>(ReadLe32(p + 4))
                                                         << 32;
}

// Walks the Ogg pages of the first logical stream: the rate comes from the Vorbis identification
// header on its first page, the length in samples from the granule position of its last page.
// Nothing is decoded. A truncated last page is ignored.
bool ReadOggLength(const std::vector<unsigned char>& data, std::uint32_t& rate,
                   std::uint64_t& samples, std::string& error) {
    constexpr std::size_t kPageHeader = 27;
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    const unsigned char* bytes = data.data();
    const std::size_t size = data.size();
    std::size_t pos = 0;
    bool haveStream = false;
    std::uint32_t serial = 0;
    samples = 0;
    rate = 0;
    while (pos + kPageHeader <= size && std::memcmp(bytes + pos, "OggS", 4) == 0 &&
           bytes[pos + 4] == 0) {
        const std::uint64_t granule = ReadLe64(bytes + pos + 6);
        const std::uint32_t pageSerial = ReadLe32(bytes + pos + 14);
        const std::size_t segments = bytes[pos + 26];
        if (pos + kPageHeader + segments > size) {
            break;
        }
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            bodySize += bytes[pos + kPageHeader + i];
        }
        const std::size_t body = pos + kPageHeader + segments;
        if (body + bodySize > size) {
            break;
        }
        if (!haveStream) {
            // Packet type 1, "vorbis", version (4), channels (1), rate (4), ...
            if (bodySize < 30 || bytes[body] != 1 || std::memcmp(bytes + body + 1, "vorbis", 6)) {
                break;
            }
            rate = ReadLe32(bytes + body + 12);
            serial = pageSerial;
            haveStream = true;
        } else if (pageSerial == serial && granule != kNoGranule) {
            samples = granule;
        }
        pos = body + bodySize;
    }
    if (!haveStream) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    if (rate == 0) {
        error = "the Vorbis header gives no sample rate";
        return false;
    }
    return true;
}

SoundEntry* Find(AudioState& state, int sound) {
    auto it = state.sounds.find(sound);
    return it == state.sounds.end() ? nullptr : it->second.get();
}

void DecodeLoop() {
    AudioState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        state.wake.wait(lock, [&] { return state.stopWorker || !state.decodeQueue.empty(); });
        if (state.stopWorker) {
            return;
        }
        const int handle = state.decodeQueue.front();
        state.decodeQueue.pop_front();
        SoundEntry* entry = Find(state, handle);
        if (entry == nullptr) {
            continue;
        }
        std::vector<unsigned char> bytes = std::move(entry->bytes);
        const std::string path = entry->path;
        lock.unlock();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        const std::string reason = chunk == nullptr ? Mix_GetError() : "";
        lock.lock();
        entry = Find(state, handle);
        if (entry == nullptr || state.stopWorker) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
            if (state.stopWorker) {
                return;
            }
            continue;
        }
        entry->chunk = chunk;
        entry->decodeDone = true;
        if (chunk == nullptr) {
            LogWarning("cannot decode the sound %s: %s; it plays silently", path.c_str(),
                       reason.c_str());
            entry->pendingStart = false;
        } else if (entry->pendingStart) {
            entry->pendingStart = false;
            Mix_PlayChannel(entry->channel, chunk, entry->pendingLoops);
        }
    }
}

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

// A sound the mixer could not decode keeps to the frame clock, so the game still sees it play out.
bool OnMixer(const AudioState& state, const SoundEntry& entry) {
    return state.mixerOpen && !(entry.decodeDone && entry.chunk == nullptr);
}

bool IsPlaying(AudioState& state, SoundEntry& entry) {
    if (!entry.started) {
        return false;
    }
    if (OnMixer(state, entry)) {
        return entry.pendingStart || Mix_Playing(entry.channel) != 0;
    }
    if (entry.looped) {
        return true;
    }
    // (G - F) < samples / rate * 60, kept in whole numbers.
    const std::uint64_t elapsed = platform_internal::PresentedFrameCount() - entry.startFrame;
    const unsigned __int128 lhs = static_cast<unsigned __int128>(elapsed) * entry.rate;
    const unsigned __int128 rhs = static_cast<unsigned __int128>(entry.samples) * 60;
    return lhs < rhs;
}

void Halt(AudioState& state, SoundEntry& entry) {
    entry.started = false;
    entry.pendingStart = false;
    if (OnMixer(state, entry)) {
        Mix_HaltChannel(entry.channel);
    }
}

} // namespace

namespace platform_internal {

// True when this machine plainly has nothing to play on: no sound card that the kernel lists and
// no sound server socket. Trying ALSA there costs about 90 ms of start-up (it reads its whole
// configuration before it fails), so such a machine goes straight to the silent driver. A driver
// the user chose with SDL_AUDIODRIVER is always tried.
static bool PlainlyNoSoundDevice(std::string& why) {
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

void StartAudio() {
    EndAudio();
    if (CurrentHost() != PlatformHost::Window) {
        return; // the offscreen host keeps the frame clock
    }
    AudioState& state = State();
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
        // No sound card (or no ALSA device) here: play on SDL's silent dummy driver instead, so
        // sounds still take their real time and the game behaves the same.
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
        std::lock_guard<std::mutex> lock(state.mutex);
        state.channelsAllocated = Mix_AllocateChannels(kFirstChannelCount);
        state.mixerOpen = true;
    }
}

void EndAudio() {
    AudioState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.stopWorker = true;
        state.decodeQueue.clear();
    }
    state.wake.notify_all();
    if (state.worker.joinable()) {
        state.worker.join();
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.mixerOpen) {
        Mix_HaltChannel(-1);
    }
    for (auto& entry : state.sounds) {
        if (entry.second->chunk != nullptr) {
            Mix_FreeChunk(entry.second->chunk);
        }
    }
    state.sounds.clear();
    state.nextHandle = 1;
    state.stopWorker = false;
    if (state.mixerOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.mixerOpen = false;
        state.channelsAllocated = 0;
    }
}

} // namespace platform_internal

int LoadSoundFile(const char* path, int /*buffers*/, int /*unionHandle*/) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::vector<unsigned char> bytes;
    std::string error;
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    if (!platform_internal::ReadWholeFile(path, bytes, error) ||
        !ReadOggLength(bytes, rate, samples, error)) {
        LogWarning("cannot load the sound %s: %s", shown, error.c_str());
        return -1;
    }
    AudioState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const int handle = state.nextHandle++;
    auto entry = std::make_unique<SoundEntry>();
    entry->path = shown;
    entry->rate = rate;
    entry->samples = samples;
    entry->channel = static_cast<int>(state.sounds.size());
    if (state.mixerOpen) {
        if (entry->channel >= state.channelsAllocated) {
            state.channelsAllocated = Mix_AllocateChannels(state.channelsAllocated * 2);
        }
        entry->bytes = std::move(bytes);
        state.decodeQueue.push_back(handle);
        if (!state.worker.joinable()) {
            state.worker = std::thread(DecodeLoop);
        }
        state.wake.notify_one();
    }
    state.sounds.emplace(handle, std::move(entry));
    return handle;
}

int StartSound(int sound, int mode, int fromStart) {
    AudioState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    SoundEntry* entry = Find(state, sound);
    if (entry == nullptr) {
        return -1;
    }
    int result = 0;
    const bool looped = mode == kPlayLoop;
    if (fromStart != 0 || !IsPlaying(state, *entry)) {
        Halt(state, *entry);
        entry->started = true;
        entry->looped = looped;
        entry->startFrame = platform_internal::PresentedFrameCount();
        if (OnMixer(state, *entry)) {
            const int loops = looped ? -1 : 0;
            if (!entry->decodeDone) {
                entry->pendingStart = true; // the decode worker starts it when the chunk is ready
                entry->pendingLoops = loops;
            } else if (Mix_PlayChannel(entry->channel, entry->chunk, loops) == -1) {
                entry->started = false;
                result = -1;
            }
        }
    }
    lock.unlock();
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnSoundStart(sound, mode);
    }
    return result;
}

void StopSound(int sound) {
    AudioState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    SoundEntry* entry = Find(state, sound);
    if (entry == nullptr) {
        return;
    }
    Halt(state, *entry);
    lock.unlock();
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnSoundStop(sound);
    }
}

int IsSoundPlaying(int sound) {
    AudioState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    SoundEntry* entry = Find(state, sound);
    if (entry == nullptr) {
        return -1;
    }
    return IsPlaying(state, *entry) ? 1 : 0;
}

std::string SoundPath(int sound) {
    AudioState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    SoundEntry* entry = Find(state, sound);
    return entry != nullptr ? entry->path : std::string();
}
