// Sound: handles, and the frame clock for every sound the host's device does not play.
//
// LoadSoundFile reads the file, takes its length from the Ogg stream (formats/Ogg.h) and returns
// a handle at once; the host's audio device (window/WindowAudio.cpp) gets the bytes to decode.
//
// Without a device (the offscreen host, or a machine where even SDL's dummy driver fails), and for
// a track the device cannot decode, a sound plays on the frame clock: started once in frame F it
// lasts D = samples / rate seconds and plays in frame G while (G - F) < D * 60; looped, it plays
// until stopped. Integer arithmetic keeps it identical on every machine. A sound started S samples
// in (StartSoundAt) lasts what is left of it, (samples - S) / rate seconds.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Observer.h"
#include "platform/PlatformInternal.h"
#include "platform/formats/Ogg.h"

namespace {

struct SoundEntry {
    std::string path;
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    bool started = false;
    bool looped = false;
    std::uint64_t startFrame = 0;
    std::uint64_t startSample = 0; // where in the sound it was started
};

struct SoundState {
    std::mutex mutex;
    std::unordered_map<int, SoundEntry> sounds;
    int nextHandle = 1;
    bool held = false;
    std::uint64_t heldSince = 0; // the frame the clock was held at
};

SoundState gSounds;

SoundEntry* Find(int sound) {
    auto it = gSounds.sounds.find(sound);
    return it == gSounds.sounds.end() ? nullptr : &it->second;
}

// The running host's device, or null when no platform runs.
platform_host::Audio* Device() {
    platform_host::Host* host = platform_internal::RunningHost();
    return host != nullptr ? host->audio.get() : nullptr;
}

bool OnDevice(int sound) {
    platform_host::Audio* device = Device();
    return device != nullptr && device->Plays(sound);
}

bool IsPlaying(int sound, const SoundEntry& entry) {
    if (!entry.started) {
        return false;
    }
    if (OnDevice(sound)) {
        return Device()->Playing(sound);
    }
    if (entry.looped) {
        return true;
    }
    // (G - F) < samples / rate * 60, kept in whole numbers.
    const std::uint64_t elapsed = platform_internal::PresentedFrameCount() - entry.startFrame;
    const unsigned __int128 lhs = static_cast<unsigned __int128>(elapsed) * entry.rate;
    const unsigned __int128 rhs =
        static_cast<unsigned __int128>(entry.samples - entry.startSample) * 60;
    return lhs < rhs;
}

void Halt(int sound, SoundEntry& entry) {
    entry.started = false;
    if (OnDevice(sound)) {
        Device()->Stop(sound);
    }
}

// The sample `seconds` into the sound (0 for a negative or non-finite time); looped, taken round
// its length. false when a sound played once would start at or past its end.
bool SampleAt(const SoundEntry& entry, double seconds, bool looped, std::uint64_t& sample) {
    sample = 0;
    if (!std::isfinite(seconds) || seconds <= 0.0 || entry.samples == 0) {
        return looped || entry.samples > 0;
    }
    const auto length = static_cast<double>(entry.samples);
    double at = seconds * entry.rate;
    if (!std::isfinite(at)) { // too far for a sample number: past the end, or round the loop
        if (!looped) {
            return false;
        }
        at = std::fmod(seconds, length / entry.rate) * entry.rate;
    }
    // A time that stands for a whole sample (a number of frames of a game's clock) lands on it,
    // however the product came out in floating point.
    at = std::floor(at + 1e-6);
    if (looped) {
        at = std::fmod(at, length);
    } else if (at >= length) {
        return false;
    }
    // Below the length, also where a length beyond a double's whole numbers was rounded up.
    sample = std::min(static_cast<std::uint64_t>(at), entry.samples - 1);
    return true;
}

} // namespace

namespace platform_internal {

void StartSound() {
    EndSound();
    if (platform_host::Audio* device = Device()) {
        device->Start();
    }
}

void EndSound() {
    if (platform_host::Audio* device = Device()) {
        device->End();
    }
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    gSounds.sounds.clear();
    gSounds.nextHandle = 1;
    gSounds.held = false;
}

void HoldSoundClock(bool held) {
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    const std::uint64_t now = platform_internal::PresentedFrameCount();
    if (held && !gSounds.held) {
        gSounds.heldSince = now;
    } else if (!held && gSounds.held) {
        // Every sound started before the hold starts that much later: no time passed for it.
        for (auto& sound : gSounds.sounds) {
            sound.second.startFrame += now - gSounds.heldSince;
        }
    }
    gSounds.held = held;
}

std::string SoundSource(int sound) {
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    const SoundEntry* entry = Find(sound);
    return entry != nullptr ? entry->path : std::string();
}

} // namespace platform_internal

SoundHandle LoadSoundFile(const char* path) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::vector<unsigned char> bytes;
    std::string error;
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    if (!platform_internal::ReadWholeFile(path, bytes, error) ||
        !formats::ReadOggLength(bytes.data(), bytes.size(), rate, samples, error)) {
        LogWarning("cannot load the sound %s: %s", shown, error.c_str());
        return SoundHandle(-1);
    }
    const std::string cut = formats::OggCutShort(bytes.data(), bytes.size());
    if (!cut.empty()) {
        LogWarning("the sound %s: %s; it plays up to the cut", shown, cut.c_str());
    }
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    const int handle = gSounds.nextHandle++;
    SoundEntry entry;
    entry.path = shown;
    entry.rate = rate;
    entry.samples = samples;
    gSounds.sounds.emplace(handle, entry);
    if (platform_host::Audio* device = Device()) {
        device->Load(handle, std::move(bytes), entry.path);
    }
    return SoundHandle(handle);
}

namespace {

// Starts a halted sound from `sample` of it (0: from its start), with the table's lock held:
// 0, or -1 when the device cannot play it.
int Begin(int sound, SoundEntry& entry, bool looped, std::uint64_t sample) {
    entry.started = true;
    entry.looped = looped;
    entry.startFrame = platform_internal::PresentedFrameCount();
    entry.startSample = sample;
    if (OnDevice(sound) && !Device()->PlayFrom(sound, looped, sample, entry.rate)) {
        entry.started = false;
        return -1;
    }
    return 0;
}

void TellStart(SoundHandle sound, int mode) {
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnSoundStart(sound, mode);
    }
}

} // namespace

int StartSound(SoundHandle soundHandle, int mode, int fromStart) {
    const int sound = soundHandle.Value();
    std::unique_lock<std::mutex> lock(gSounds.mutex);
    SoundEntry* entry = Find(sound);
    if (entry == nullptr) {
        return -1;
    }
    int result = 0;
    if (fromStart != 0 || !IsPlaying(sound, *entry)) {
        Halt(sound, *entry);
        result = Begin(sound, *entry, mode == kPlayLoop, 0);
    }
    lock.unlock();
    TellStart(soundHandle, mode);
    return result;
}

int StartSoundAt(SoundHandle soundHandle, int mode, double seconds) {
    const int sound = soundHandle.Value();
    std::unique_lock<std::mutex> lock(gSounds.mutex);
    SoundEntry* entry = Find(sound);
    if (entry == nullptr) {
        return -1;
    }
    int result = 0;
    const bool looped = mode == kPlayLoop;
    std::uint64_t sample = 0;
    Halt(sound, *entry);
    if (SampleAt(*entry, seconds, looped, sample)) {
        result = Begin(sound, *entry, looped, sample);
    }
    lock.unlock();
    TellStart(soundHandle, mode);
    return result;
}

void StopSound(SoundHandle soundHandle) {
    const int sound = soundHandle.Value();
    std::unique_lock<std::mutex> lock(gSounds.mutex);
    SoundEntry* entry = Find(sound);
    if (entry == nullptr) {
        return;
    }
    Halt(sound, *entry);
    lock.unlock();
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnSoundStop(soundHandle);
    }
}

bool SoundLength(SoundHandle soundHandle, std::uint32_t& rate, std::uint64_t& samples) {
    const int sound = soundHandle.Value();
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    const SoundEntry* entry = Find(sound);
    if (entry == nullptr) {
        return false;
    }
    rate = entry->rate;
    samples = entry->samples;
    return true;
}

int IsSoundPlaying(SoundHandle soundHandle) {
    const int sound = soundHandle.Value();
    std::lock_guard<std::mutex> lock(gSounds.mutex);
    SoundEntry* entry = Find(sound);
    if (entry == nullptr) {
        return -1;
    }
    return IsPlaying(sound, *entry) ? 1 : 0;
}
