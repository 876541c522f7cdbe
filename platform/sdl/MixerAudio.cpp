/*
 * Plays encoded sounds through SDL_mixer, giving each stored sound its own channel. Add keeps the
 * bytes under a key and queues the key; decoding then happens on a worker thread, or on the
 * caller's thread through DecodeOne or at the first play, as decoding_ says. PlayFrom starts a
 * decoded sound at once or leaves a pending start for the worker to carry out. Game sounds and
 * effects share the table and the channels, but differ in key sign, volume and pausing. The mutex
 * guards everything the worker shares with callers. Start has to open the mixer before sounds are
 * added, and End undoes it all.
 */
#include "platform/sdl/MixerAudio.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sdl_host {

namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChunkSize = 1024;
constexpr int kFirstChannelCount = 16;

// The whole Ogg file as a chunk; null with the reason.
Mix_Chunk* DecodeChunk(const std::vector<unsigned char>& bytes, std::string& reason) {
    // SDL reads straight from `bytes` without copying, so they must outlive the load. The 1 makes
    // the mixer close `rw`, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        reason = Mix_GetError();
    }
    return chunk;
}

} // namespace

bool MixerAudio::OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // A failed open gives back the audio subsystem here, because End only quits it when mixerOpen_
    // is set.
    if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 2, kMixerChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

MixerAudio::~MixerAudio() {
    End();
}

void MixerAudio::Start() {
    // Without a device mixerOpen_ is not set, so Add stores nothing and Plays answers false.
    if (!OpenDevice()) {
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    std::lock_guard<std::mutex> lock(mutex_);
    channelsAllocated_ = Mix_AllocateChannels(kFirstChannelCount);
    mixerOpen_ = true;
}

void MixerAudio::End() {
    {
        // The lock is held only to set the flag and empty the queue. The worker needs the mutex to
        // wake and to finish, so joining with it held would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        stopWorker_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    // The worker has ended, so no chunk can still arrive while the table is emptied.
    std::lock_guard<std::mutex> lock(mutex_);
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
    }
    for (auto& entry : sounds_) {
        DropPart(entry.second);
        if (entry.second.chunk != nullptr) {
            Mix_FreeChunk(entry.second.chunk);
        }
    }
    sounds_.clear();
    nextChannel_ = 0;
    // Reset so that a worker started by a later Add does not quit at once.
    stopWorker_ = false;
    if (mixerOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen_ = false;
        channelsAllocated_ = 0;
    }
}

void MixerAudio::Load(int handle, std::vector<unsigned char>&& bytes, const std::string& path) {
    Add(handle, std::move(bytes), path, false);
}

void MixerAudio::LoadEffect(int handle, std::vector<unsigned char>&& bytes,
                            const std::string& path) {
    // Effects are stored under the negated handle, so effect 7 (key -7) and sound 7 (key 7) can
    // both exist.
    Add(-handle, std::move(bytes), path, true);
}

void MixerAudio::PlayEffect(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Sound* sound = Find(-handle);
    if (sound == nullptr) {
        return;
    }
    if (decoding_ == Decoding::OneAFrame) {
        DecodeNow(*sound);
    }
    // An effect the worker has not decoded yet is skipped, not postponed. One that is still
    // sounding starts over, since it has a single channel.
    if (sound->chunk != nullptr) {
        Mix_PlayChannel(sound->channel, sound->chunk, 0);
    }
}

void MixerAudio::SetEffectsVolume(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Percent becomes the mixer's scale of 0 to 128: 50 gives 64.
    effectsVolume_ = percent * MIX_MAX_VOLUME / 100;
    ApplyVolumes();
}

bool MixerAudio::Plays(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Sound* sound = Find(handle);
    // A sound still waiting to be decoded counts as playable; only a decode that has failed turns
    // the answer to false.
    return sound != nullptr && !(sound->decodeDone && sound->chunk == nullptr);
}

bool MixerAudio::PlayFrom(int handle, bool looped, std::uint64_t sample, std::uint32_t rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    Sound* sound = Find(handle);
    if (sound == nullptr) {
        return false;
    }
    const int loops = looped ? -1 : 0;
    if (decoding_ == Decoding::OneAFrame) {
        DecodeNow(*sound);
    }
    if (!sound->decodeDone) {
        // A further call before the decode ends replaces these values, so the latest request wins.
        sound->pendingStart = true; // the worker starts it when the chunk is ready
        sound->pendingLoops = loops;
        sound->pendingSample = sample;
        sound->pendingRate = rate;
        return true;
    }
    if (sound->chunk == nullptr) {
        return true; // it did not decode: the frame clock times it from now on
    }
    return StartChannel(*sound, loops, sample, rate);
}

void MixerAudio::Stop(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Sound* sound = Find(handle)) {
        // Otherwise the worker would start the stopped sound once its decode ended.
        sound->pendingStart = false;
        Mix_HaltChannel(sound->channel);
        DropPart(*sound);
    }
}

bool MixerAudio::Playing(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Sound* sound = Find(handle);
    if (sound == nullptr) {
        return false;
    }
    // A start still waiting for its decode counts as playing, so the caller does not take the
    // sound for finished.
    const bool playing = sound->pendingStart || Mix_Playing(sound->channel) != 0;
    if (!playing) {
        DropPart(*sound); // a start part way through has played out
    }
    return playing;
}

void MixerAudio::SetVolume(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = percent * MIX_MAX_VOLUME / 100;
    ApplyVolumes();
}

void MixerAudio::Pause(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept even with the mixer closed, because StartChannel consults it for later starts. Effects
    // are left running.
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

void MixerAudio::DecodeOne() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Decodes at most one sound a call. Keys whose sound was already decoded by a play are still
    // queued, so they are passed over.
    while (!waiting_.empty()) {
        const int key = waiting_.front();
        waiting_.pop_front();
        Sound* sound = Find(key);
        if (sound != nullptr && !sound->decodeDone) {
            DecodeNow(*sound);
            return;
        }
    }
}

void MixerAudio::Add(int key, std::vector<unsigned char>&& bytes, const std::string& path,
                     bool effect) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!mixerOpen_) {
        return;
    }
    Sound sound;
    sound.path = path;
    sound.effect = effect;
    sound.channel = nextChannel_++;
    // Channels count from 0, so the 17th sound gets channel 16 and the first 16 channels grow to
    // 32.
    if (sound.channel >= channelsAllocated_) {
        channelsAllocated_ = Mix_AllocateChannels(channelsAllocated_ * 2);
    }
    Mix_Volume(sound.channel, effect ? effectsVolume_ : volume_);
    sound.bytes = std::move(bytes);
    sounds_.emplace(key, std::move(sound));
    waiting_.push_back(key);
    if (decoding_ == Decoding::InBackground) {
        // The thread starts with the first sound, and again after End has joined the old one.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { DecodeLoop(); });
        }
        wake_.notify_one();
    }
}

// Callers hold mutex_, and the pointer is not to be relied on once it is released; DecodeLoop
// looks the sound up again for that reason.
MixerAudio::Sound* MixerAudio::Find(int key) {
    auto it = sounds_.find(key);
    return it == sounds_.end() ? nullptr : &it->second;
}

void MixerAudio::ApplyVolumes() {
    if (!mixerOpen_) {
        return;
    }
    for (const auto& entry : sounds_) {
        Mix_Volume(entry.second.channel, entry.second.effect ? effectsVolume_ : volume_);
    }
}

// Needs mutex_ held and a decoded chunk. `sample` counts at `rate`, which may differ from the
// mixer's frequency.
bool MixerAudio::StartChannel(Sound& sound, int loops, std::uint64_t sample, std::uint32_t rate) {
    DropPart(sound);
    Mix_Chunk* chunk = sound.chunk;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (sample > 0 && rate > 0 && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        // The chunk holds whole frames of the mixer's format: a sample of every channel.
        const Uint32 frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<Uint32>(channels);
        const Uint32 frames = frameBytes > 0 ? chunk->alen / frameBytes : 0;
        // Sample 11025 at rate 22050 becomes frame 22050 at 44100 Hz. The product is taken in 128
        // bits because it could overflow 64.
        auto frame = static_cast<std::uint64_t>(static_cast<unsigned __int128>(sample) *
                                                static_cast<unsigned>(frequency) / rate);
        // A loop wraps round: frame 250 of a 100-frame chunk becomes 50. A single play at or past
        // the end counts as started, with nothing to hear.
        if (loops != 0 && frames > 0) {
            frame %= frames;
        } else if (frame >= frames) {
            return true; // nothing of it is left to play
        }
        if (frame > 0) {
            const Uint32 length = frames * frameBytes;
            const Uint32 offset = static_cast<Uint32>(frame) * frameBytes;
            // The mixer repeats a whole chunk, so a bare tail would loop without its beginning.
            // The samples are rotated instead: ABCD from frame 1 becomes BCDA, which repeats in
            // the right order. A single play just points into the decoded chunk. Neither way does
            // the mixer copy the samples, so they must outlast the part.
            if (loops != 0) {
                sound.turned.reserve(length);
                sound.turned.assign(chunk->abuf + offset, chunk->abuf + length);
                sound.turned.insert(sound.turned.end(), chunk->abuf, chunk->abuf + offset);
                sound.part = Mix_QuickLoad_RAW(sound.turned.data(), length);
            } else {
                sound.part = Mix_QuickLoad_RAW(chunk->abuf + offset, length - offset);
            }
            if (sound.part == nullptr) {
                DropPart(sound);
                return false;
            }
            chunk = sound.part;
        }
    }
    if (Mix_PlayChannel(sound.channel, chunk, loops) == -1) {
        DropPart(sound);
        return false;
    }
    // Playing a channel clears its pause, so this has to come after the start.
    if (paused_) {
        Mix_Pause(sound.channel); // started for a game that is paused now
    }
    return true;
}

void MixerAudio::DropPart(Sound& sound) {
    if (sound.part != nullptr) {
        // Freeing the chunk also halts a channel playing it, so `turned` is no longer being read
        // when it is released below.
        Mix_FreeChunk(sound.part); // only the chunk: its samples are the sound's or `turned`
        sound.part = nullptr;
    }
    sound.turned = std::vector<Uint8>();
}

void MixerAudio::DecodeNow(Sound& sound) {
    if (sound.decodeDone) {
        return;
    }
    std::string reason;
    sound.chunk = DecodeChunk(sound.bytes, reason);
    // Set on failure too, so a bad file is tried and reported only once.
    sound.decodeDone = true;
    if (sound.chunk == nullptr) {
        LogWarning("cannot decode the sound %s: %s; it plays silently", sound.path.c_str(),
                   reason.c_str());
    }
    // Assigning an empty vector gives the memory back, which clear() would not.
    sound.bytes = std::vector<unsigned char>();
}

void MixerAudio::DecodeLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopWorker_ || !waiting_.empty(); });
        if (stopWorker_) {
            return;
        }
        const int key = waiting_.front();
        waiting_.pop_front();
        Sound* sound = Find(key);
        if (sound == nullptr) {
            continue;
        }
        // The bytes are moved out and the path copied so that decoding can run unlocked, without
        // holding up the game's calls.
        std::vector<unsigned char> bytes = std::move(sound->bytes);
        const std::string path = sound->path;
        lock.unlock();
        std::string reason;
        Mix_Chunk* chunk = DecodeChunk(bytes, reason);
        lock.lock();
        sound = Find(key);
        // No sound owns the new chunk yet, so it has to be freed here when it is not wanted.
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
            // Otherwise Playing would report this sound as playing until it was stopped.
            sound->pendingStart = false;
        } else if (sound->pendingStart && !sound->effect) {
            sound->pendingStart = false;
            // Starts at the sample PlayFrom was given, not moved on by the time the decode took.
            StartChannel(*sound, sound->pendingLoops, sound->pendingSample, sound->pendingRate);
        }
    }
}

} // namespace sdl_host
