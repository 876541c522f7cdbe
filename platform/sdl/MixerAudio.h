// Sound through SDL2_mixer, for the hosts with a sound device (window/, web/): Ogg Vorbis decoded
// into chunks, every sound on a mixer channel of its own, so any number play at once. The shell's
// effects are kept in the same table under negative keys, each with a channel of its own, so the
// game's sounds never share a channel with one; the game's volume and pause are set channel by
// channel on the game's sounds only.
//
// Load returns at once and the decode comes later, one of two ways:
// - in the background: a worker thread decodes each track whole (about 110 ms per minute of
//   music), so a long track never holds start-up; a start asked for before its decode is done is
//   kept and carried out by the worker once the chunk is ready;
// - one a frame, with no threads: DecodeOne decodes the next waiting sound, and a sound started
//   before its turn is decoded there and then.
//
// A sound started part way through (PlayFrom) plays a chunk of its own over the decoded one: once,
// the decoded samples from that place on; looped, a copy turned round to start there (the tail,
// then the head), which then loops as the whole sound would. Either is freed when the sound is
// stopped or started again, once it has played out, and at the end.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Host.h"

namespace sdl_host {

class MixerAudio : public platform_host::Audio {
  public:
    enum class Decoding { InBackground, OneAFrame };

    explicit MixerAudio(Decoding decoding) : decoding_(decoding) {}
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Start() override;
    void End() override;
    void Load(int handle, std::vector<unsigned char>&& bytes, const std::string& path) override;
    bool Plays(int handle) override;
    bool PlayFrom(int handle, bool looped, std::uint64_t sample, std::uint32_t rate) override;
    void Stop(int handle) override;
    bool Playing(int handle) override;
    void SetVolume(int percent) override;
    void Pause(bool paused) override;
    void LoadEffect(int handle, std::vector<unsigned char>&& bytes,
                    const std::string& path) override;
    void PlayEffect(int handle) override;
    void SetEffectsVolume(int percent) override;

    // Decoding one a frame: decodes the next sound still waiting, if any.
    void DecodeOne();

  protected:
    // SDL's audio and the mixer opened on the host's device; false, after a warning line, when
    // the game must do without (its sounds keep to the frame clock).
    virtual bool OpenDevice() = 0;
    // SDL's audio and the mixer at the game's rate; false with SDL's error set.
    static bool OpenMixer();

  private:
    struct Sound {
        std::string path;
        int channel = 0;
        std::vector<unsigned char> bytes; // the Ogg file until it is decoded
        Mix_Chunk* chunk = nullptr;
        bool decodeDone = false; // chunk holds the sound, or the decode failed
        bool pendingStart = false;
        int pendingLoops = 0;
        std::uint64_t pendingSample = 0; // where the pending start begins, at pendingRate
        std::uint32_t pendingRate = 0;
        Mix_Chunk* part = nullptr; // what plays when started part way through
        std::vector<Uint8> turned; // a loop's samples from there, then up to there
        bool effect = false;       // the shell's, under the key -handle
    };

    void Add(int key, std::vector<unsigned char>&& bytes, const std::string& path, bool effect);
    Sound* Find(int key);
    void ApplyVolumes();
    // The decoded sound on its channel from `sample` (at `rate` a second) with `loops`, paused
    // when the game is; false when the mixer refuses it. Nothing plays from at or past the end.
    bool StartChannel(Sound& sound, int loops, std::uint64_t sample, std::uint32_t rate);
    // Frees what a start part way through made; the channel stops if it still plays it.
    static void DropPart(Sound& sound);
    // Decoding one a frame: the sound's decode, now (on the caller's thread).
    static void DecodeNow(Sound& sound);
    void DecodeLoop();

    const Decoding decoding_;
    std::mutex mutex_; // the worker's and the caller's (decoding in the background)
    std::condition_variable wake_;
    bool mixerOpen_ = false;
    int volume_ = MIX_MAX_VOLUME;        // the game's sounds', set by the player
    int effectsVolume_ = MIX_MAX_VOLUME; // the shell's effects'
    int nextChannel_ = 0;
    bool paused_ = false;
    int channelsAllocated_ = 0;
    std::unordered_map<int, Sound> sounds_;
    std::deque<int> waiting_; // keys whose decode has not started
    std::thread worker_;
    bool stopWorker_ = false;
};

} // namespace sdl_host
