// What the pieces of the platform layer share with each other. Never included by game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Platform.h"

class PlatformObserver;

namespace platform_internal {

// ---- Core: the running host and frames (PlatformCore.cpp) ----
platform_host::Host* RunningHost();  // null before StartPlatform and after EndPlatform
PlatformHost RunningHostId();        // which host RunningHost is
std::uint64_t PresentedFrameCount(); // PresentFrame calls since StartPlatform
// StartPlatform on the host it picked (hosts/Hosts.cpp): 0, or -1 when the platform cannot start.
int StartOn(const platform_host::HostKind& kind);
PlatformHost ChosenHost();        // the host SetPlatformHost asked for
const std::string& WindowTitle(); // as SetWindowTitle gave it

// ---- The observer (set by the tools, tools/PlatformTools.cpp) ----
extern PlatformObserver* gObserver; // null when nobody listens
inline PlatformObserver* Observer() {
    return gObserver;
}

// ---- Present times (set by the tools, RecordPresentTimes) ----
extern std::vector<std::int64_t>* gPresentTimes; // null when nobody records them

// ---- Files: the data folder, and .dat archives on the desktop (Files.cpp) ----
bool StartFiles(); // false (with a message) when the file system cannot start
void EndFiles();
// No file of the game is near this size; a larger one is refused before it is read (FileOpen and
// ReadWholeFile), so a hostile file costs no memory.
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} * 1024 * 1024;
// The whole file at a game path such as "file/graph/player.png"; false with a reason.
bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string& error);
// Whether a file or folder is at a game path.
bool DataPathExists(const char* path);

// ---- Images (Graphics.cpp) ----
void StartImages();
void EndImages(); // waits for background decodes, frees every picture
// Checks (a PNG's chunks) and decodes a picture file as the image loader does, into RGBA with
// the key colour's alpha cleared. Null with a reason.
SDL_Surface* DecodePicture(const std::vector<unsigned char>& bytes, Color key, std::string& error);
// What the loader demands of a file before it decodes it: a PNG, its chunks whole, at most
// kMaxPictureSide pixels on a side; "" and the size, or why the file is refused.
constexpr int kMaxPictureSide = 4096;
std::string CheckPicture(const std::vector<unsigned char>& bytes, int& width, int& height);
// The file an image handle was cut from and its cell number; false for an invalid handle.
bool ImageSource(int image, std::string& path, int& cell);

// ---- Sound (Sound.cpp) ----
void StartSound();
void EndSound();
std::string SoundSource(int sound); // the load path, or "" for an invalid handle
// While held, the frame clock of sounds without a device stands still (a paused game).
void HoldSoundClock(bool held);

// ---- Around the game (AroundGame.cpp) ----
void DropKeptFrame(); // before the host that made the kept picture ends
// The load paths of the shell's effects played since the last call, in order (for the tools).
std::vector<std::string> TakePlayedEffectPaths();
// Writes a picture to a PNG file on disk; false with the cause ("No space left on device").
bool WritePng(SDL_Surface* picture, const char* path, std::string& error);
// The picture last presented, written as WritePng does.
bool SavePresentedPicture(const char* path, std::string& error);
// Whether HoldFrame asked for the coming present to be skipped; the request is used up.
bool TakeHeldFrame();

// ---- Text (Text.cpp) ----
bool StartText();
void EndText();

} // namespace platform_internal
