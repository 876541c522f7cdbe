// The web host's sound: Ogg Vorbis through SDL2_mixer into the browser's audio. Browsers keep a
// page silent until the player presses a key or clicks; SDL resumes the sound then, so the title
// music starts with the first key press.
//
// There are no threads: Load keeps the file, and each presented frame decodes one waiting sound
// into a chunk (one at a time, so start-up is not held up by all the music at once). A sound
// started before its turn is decoded there and then. Every sound owns one mixer channel. The
// shell's effects are kept in the same table under negative keys, each with a channel of its
// own; the game's volume and pause are set channel by channel on the game's sounds only.
#include <SDL_mixer.h>

#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/web/WebHost.h"

namespace web_host {

namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChunkSize = 1024;
constexpr int kFirstChannelCount = 16;

struct MixerSound {
    std::string path;
    int channel = 0;
    std::vector<unsigned char> bytes; // the Ogg file until it is decoded
    Mix_Chunk* chunk = nullptr;
    bool decoded = false; // chunk holds the sound, or the decode failed
    bool effect = false;  // the shell's, under the key -handle
};

class MixerAudio : public WebAudio {
  public:
    ~MixerAudio() override { End(); }

    void Start() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogWarning("no sound in this browser (%s); sounds are timed by the frames",
                       SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 2, kMixerChunkSize) != 0) {
            LogWarning("no sound in this browser (%s); sounds are timed by the frames",
                       Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        channelsAllocated_ = Mix_AllocateChannels(kFirstChannelCount);
        mixerOpen_ = true;
    }

    void End() override {
        if (mixerOpen_) {
            Mix_HaltChannel(-1);
        }
        for (auto& entry : sounds_) {
            if (entry.second.chunk != nullptr) {
                Mix_FreeChunk(entry.second.chunk);
            }
        }
        sounds_.clear();
        waiting_.clear();
        nextChannel_ = 0;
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
        MixerSound* sound = Find(-handle);
        if (sound == nullptr) {
            return;
        }
        Decode(*sound);
        if (sound->chunk != nullptr) {
            Mix_PlayChannel(sound->channel, sound->chunk, 0);
        }
    }

    void SetEffectsVolume(int percent) override {
        effectsVolume_ = percent * MIX_MAX_VOLUME / 100;
        ApplyVolumes();
    }

    bool Plays(int handle) override {
        const MixerSound* sound = Find(handle);
        return sound != nullptr && !(sound->decoded && sound->chunk == nullptr);
    }

    bool Play(int handle, bool looped) override {
        MixerSound* sound = Find(handle);
        if (sound == nullptr) {
            return false;
        }
        Decode(*sound);
        if (sound->chunk == nullptr) {
            return true; // it did not decode: the frame clock times it from now on
        }
        if (Mix_PlayChannel(sound->channel, sound->chunk, looped ? -1 : 0) == -1) {
            return false;
        }
        if (paused_) {
            Mix_Pause(sound->channel); // started for a game that is paused now
        }
        return true;
    }

    void Stop(int handle) override {
        if (const MixerSound* sound = Find(handle)) {
            Mix_HaltChannel(sound->channel);
        }
    }

    void SetVolume(int percent) override {
        volume_ = percent * MIX_MAX_VOLUME / 100;
        ApplyVolumes();
    }

    void Pause(bool paused) override {
        paused_ = paused;
        if (!mixerOpen_) {
            return;
        }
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

    bool Playing(int handle) override {
        const MixerSound* sound = Find(handle);
        return sound != nullptr && Mix_Playing(sound->channel) != 0;
    }

    void DecodeOne() override {
        while (!waiting_.empty()) {
            const int handle = waiting_.front();
            waiting_.pop_front();
            MixerSound* sound = Find(handle);
            if (sound != nullptr && !sound->decoded) {
                Decode(*sound);
                return;
            }
        }
    }

  private:
    void Add(int key, std::vector<unsigned char>&& bytes, const std::string& path, bool effect) {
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
        waiting_.push_back(key);
    }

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

    static void Decode(MixerSound& sound) {
        if (sound.decoded) {
            return;
        }
        SDL_RWops* rw =
            SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
        sound.chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        sound.decoded = true;
        if (sound.chunk == nullptr) {
            LogWarning("cannot decode the sound %s: %s; it plays silently", sound.path.c_str(),
                       Mix_GetError());
        }
        sound.bytes = std::vector<unsigned char>();
    }

    bool mixerOpen_ = false;
    int volume_ = MIX_MAX_VOLUME;        // the game's sounds', set by the player
    int effectsVolume_ = MIX_MAX_VOLUME; // the shell's effects'
    int nextChannel_ = 0;
    bool paused_ = false;
    int channelsAllocated_ = 0;
    std::unordered_map<int, MixerSound> sounds_;
    std::deque<int> waiting_;
};

} // namespace

std::unique_ptr<WebAudio> MakeWebAudio() {
    return std::make_unique<MixerAudio>();
}

} // namespace web_host
