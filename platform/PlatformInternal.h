// What the pieces of the platform layer share with each other. Never included by game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform_internal {

// ---- Core: hosts, window, renderer, frames ----
PlatformHost CurrentHost();
SDL_Renderer* Renderer();            // draws into the back buffer; null before StartPlatform
PlatformObserver* Observer();        // null when nobody listens
std::uint64_t PresentedFrameCount(); // PresentFrame calls since StartPlatform

// ---- Files: the data folder and .dat archives ----
bool StartFiles(); // false (with a message) when the file system cannot start
void EndFiles();
// The whole file at a game path such as "file/graph/player.png"; false with a reason.
bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string& error);

// ---- Sound ----
void StartAudio(); // window host: the audio device, or the silent dummy driver as a fallback
void EndAudio();

// ---- Text ----
bool StartText();
void EndText();
// The family names (name IDs 1 and 16, UTF-8) of every face in a font file's bytes, each once.
// False with a reason when FreeType cannot read them.
bool ReadFontFamilies(const unsigned char* data, std::size_t size,
                      std::vector<std::string>& families, std::string& error);

} // namespace platform_internal
