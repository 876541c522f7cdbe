// What the player's shell uses around the game's frame: the window's size and state, the sound
// volume and pause, shading, the kept frame under a menu and saving the presented picture.
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PlatformInternal.h"
#include "platform/formats/Ogg.h"

namespace {

// Most functions here pass a request to the running host's video, audio or input, and do nothing
// or give a neutral answer when no host runs. A kept frame is read back into its slot's pixels,
// becomes a host picture when first drawn, and counts only while the host it came from is running.
// Sound effects are loaded first and then played by handle, and the paths played collect in a list
// until a tool takes them. Saving reads the frame back and goes through PixelsToPng to WritePng,
// which reports success only once the file has closed without an error.
platform_host::Host* Running() {
    return platform_internal::RunningHost();
}

// The last presented picture (or, with `drawn`, the one drawn since) as 0x00RRGGBB pixels;
// false when it cannot be had.
bool ReadWholeFrame(std::vector<std::uint32_t>& pixels, bool drawn = false) {
    platform_host::Host* host = Running();
    if (host == nullptr) {
        return false;
    }
    // Sized before the call, because the host writes through a bare pointer. A failed read
    // therefore still leaves a full-sized buffer, and only the return value tells whether it holds
    // a picture.
    pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    const platform_host::Rect whole{0, 0, kScreenWidth, kScreenHeight};
    return drawn ? host->video->ReadDrawn(whole, pixels.data())
                 : host->video->ReadPresented(whole, pixels.data());
}

// A kept picture: its pixels, and the host's picture made from them the first time it is drawn
// (a picture kept and replaced before it is ever drawn costs only the read-back).
struct Kept {
    std::vector<std::uint32_t> pixels;
    std::unique_ptr<platform_host::Picture> picture;
    // Null marks an empty slot; it is set only after a successful read.
    platform_host::Host* owner = nullptr; // the host the pixels came from
};
Kept gKept[kKeptFrameSlots];

// Empties the slot before reading, so a failed read leaves no frame there instead of the previous
// one. A slot out of range is ignored.
void Keep(int slot, bool drawn) {
    if (slot < 0 || slot >= kKeptFrameSlots) {
        return;
    }
    Kept& kept = gKept[slot];
    // DrawKeptFrame makes a picture only when there is none, so one left here would go on showing
    // the old pixels.
    kept.picture.reset();
    kept.owner = nullptr;
    if (ReadWholeFrame(kept.pixels, drawn)) {
        kept.owner = Running();
    }
}

// Spreads each pixel into the bytes R, G, B, A with full alpha: 0x00123456 becomes 12 34 56 FF. It
// needs a running host and a whole screen of pixels; DrawKeptFrame makes sure of both through
// HasKeptFrame.
std::unique_ptr<platform_host::Picture> MakeKeptPicture(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
        rgba[4 * i + 3] = 0xFF;
    }
    platform_host::PixelView view;
    view.pixels = rgba.data();
    view.width = kScreenWidth;
    view.height = kScreenHeight;
    view.pitch = kScreenWidth * 4;
    std::string error;
    return Running()->video->MakePicture(view, 0, error);
}

bool PixelsToPng(const char* path, std::vector<std::uint32_t>& pixels, std::string& error) {
    // The surface borrows the pixels without copying them, so the vector must stay alive and
    // unresized until the surface is freed. The pitch is in bytes, four to a pixel.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = platform_internal::WritePng(picture, path, error);
    SDL_FreeSurface(picture);
    return saved;
}

int SavePixels(const char* path, std::vector<std::uint32_t>& pixels) {
    std::string error;
    if (!PixelsToPng(path, pixels, error)) {
        LogWarning("cannot save the picture %s: %s", path, error.c_str());
        return -1;
    }
    return 0;
}

} // namespace

// The low four bits pass through unchanged and the table translates the others; a bit in neither
// is dropped. A mask of 0x41 gives 0x1 together with kPadSouth.
int platform_host::Input::PadButtons() {
    const int mask = PadMask();
    int buttons = mask & 0xF;
    const struct {
        int gameBit;
        int button;
    } kButtons[] = {{0x40, kPadSouth},        {0x10, kPadWest},           {0x20, kPadNorth},
                    {0x80, kPadLeftShoulder}, {0x100, kPadRightShoulder}, {0x200, kPadStart}};
    for (const auto& b : kButtons) {
        if ((mask & b.gameBit) != 0) {
            buttons |= b.button;
        }
    }
    return buttons;
}

int ReadPadButtons() {
    platform_host::Host* host = Running();
    return host != nullptr ? host->input->PadButtons() : 0;
}

bool IsFullscreen() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->Fullscreen();
}

// True without a host, unlike the queries beside it, so having no host does not read as lost
// focus.
bool HasFocus() {
    platform_host::Host* host = Running();
    return host == nullptr || host->video->Focused();
}

bool WasHidden() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->WasHidden();
}

// Reports the game's own screen size when no host runs. Either pointer may be null if the caller
// wants just one side.
void GetWindowRoom(int* width, int* height) {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (platform_host::Host* host = Running()) {
        host->video->WindowRoom(w, h);
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
}

void SetSoundVolume(int percent) {
    if (platform_host::Host* host = Running()) {
        // Out-of-range values are pulled in: -5 becomes 0 and 130 becomes 100.
        host->audio->SetVolume(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    }
}

void PauseSounds(bool paused) {
    // Outside the host check, so the sound clock is held or released even when no host runs.
    platform_internal::HoldSoundClock(paused);
    if (platform_host::Host* host = Running()) {
        host->audio->Pause(paused);
    }
}

namespace {

// Effect handles count on across platform runs: a stale one names nothing the host knows.
struct Effects {
    int nextHandle = 1;
    std::unordered_map<int, std::string> paths;
    std::vector<std::string> played; // for the tools, until taken: the last kKeptPlays at most
};
constexpr std::size_t kKeptPlays = 4096; // a game that nobody asks keeps no more than this
Effects gEffects;

} // namespace

// The file must be read and its Ogg length found before a handle is given out, so a failed load
// uses up no number. Without a host the path is still registered, and PlayEffect still records
// plays of it.
EffectHandle LoadEffectFile(const char* path) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::vector<unsigned char> bytes;
    std::string error;
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    if (!platform_internal::ReadWholeFile(path, bytes, error) ||
        !formats::ReadOggLength(bytes.data(), bytes.size(), rate, samples, error)) {
        LogWarning("cannot load the sound %s: %s; it stays silent", shown, error.c_str());
        return EffectHandle(-1);
    }
    const int handle = gEffects.nextHandle++;
    gEffects.paths[handle] = shown;
    if (platform_host::Host* host = Running()) {
        host->audio->LoadEffect(handle, std::move(bytes), shown);
    }
    return EffectHandle(handle);
}

// A handle that was not registered, such as the -1 of a failed load, is ignored, so callers need
// not check before playing.
void PlayEffect(EffectHandle effectHandle) {
    const int effect = effectHandle.Value();
    const auto it = gEffects.paths.find(effect);
    if (it == gEffects.paths.end()) {
        return;
    }
    // At 4096 entries the oldest 2048 go at once. Erasing at the front moves all that remain, so
    // this costs one move per 2048 plays instead of one for each.
    if (gEffects.played.size() >= kKeptPlays) {
        gEffects.played.erase(gEffects.played.begin(),
                              gEffects.played.begin() +
                                  static_cast<std::ptrdiff_t>(kKeptPlays / 2));
    }
    gEffects.played.push_back(it->second);
    if (platform_host::Host* host = Running()) {
        host->audio->PlayEffect(effect);
    }
}

void SetEffectsVolume(int percent) {
    if (platform_host::Host* host = Running()) {
        host->audio->SetEffectsVolume(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    }
}

std::vector<std::string> platform_internal::TakePlayedEffectPaths() {
    std::vector<std::string> played;
    // The swap leaves the shared list empty, so each recorded play is handed out once.
    played.swap(gEffects.played);
    return played;
}

// The right and bottom edges are exclusive: (10, 20) to (30, 50) shades 20 by 30 pixels. Reversed
// corners draw nothing, whereas DrawRect swaps them.
void DrawShade(int x1, int y1, int x2, int y2, Color color, int alpha) {
    platform_host::Host* host = Running();
    if (host == nullptr || x2 <= x1 || y2 <= y1) {
        return;
    }
    host->video->Shade(platform_host::Rect{x1, y1, x2 - x1, y2 - y1}, color, alpha);
}

void KeepFrame(int slot) {
    Keep(slot, false);
}

void KeepDrawnFrame(int slot) {
    Keep(slot, true);
}

// The null test matters when no host runs: an empty slot's null owner would otherwise equal
// Running() and count as a kept frame.
bool HasKeptFrame(int slot) {
    return slot >= 0 && slot < kKeptFrameSlots && gKept[slot].owner != nullptr &&
           gKept[slot].owner == Running();
}

void DrawKeptFrame(int slot) {
    if (!HasKeptFrame(slot)) {
        return;
    }
    Kept& kept = gKept[slot];
    if (kept.picture == nullptr) {
        kept.picture = MakeKeptPicture(kept.pixels);
        // The slot keeps its pixels, so the next draw tries again.
        if (kept.picture == nullptr) {
            return;
        }
    }
    const platform_host::Rect whole{0, 0, kScreenWidth, kScreenHeight};
    Running()->video->Draw(*kept.picture, whole, whole, false);
}

namespace platform_internal {

bool gHold = false;

// Reading the flag clears it, so one HoldFrame holds for one take.
bool TakeHeldFrame() {
    const bool hold = gHold;
    gHold = false;
    return hold;
}

// Also gives up the pixel buffers, which Keep leaves in place for reuse.
void DropKeptFrame() {
    for (Kept& kept : gKept) {
        kept = Kept{};
    }
}

} // namespace platform_internal

namespace platform_internal {

bool WritePng(SDL_Surface* picture, const char* path, std::string& error) {
    // Through our own FILE, closed here: SDL closes its own without looking at the result, and a
    // full disk shows only when the last bytes are written out.
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
    if (out == nullptr) {
        error = SDL_GetError();
        std::fclose(file);
        return false;
    }
    // Cleared so that an older error is not taken for the cause of a failed write.
    errno = 0;
    bool ok = IMG_SavePNG_RW(picture, out, 1) == 0; // frees `out`, leaves `file` open
    if (!ok) {
        // A write that failed on the way names its cause better than the encoder does.
        const int cause = errno;
        error = std::ferror(file) != 0 && cause != 0 ? std::strerror(cause) : IMG_GetError();
    }
    if (std::fflush(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    // The close stands before the test of `ok` so that it runs after a failure too; the other way
    // round, && would skip it and leak the file. Testing `ok` keeps the first error's text.
    if (std::fclose(file) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

bool SavePresentedPicture(const char* path, std::string& error) {
    std::vector<std::uint32_t> pixels;
    if (path == nullptr || !ReadWholeFrame(pixels)) {
        error = "nothing has been shown";
        return false;
    }
    return PixelsToPng(path, pixels, error);
}

} // namespace platform_internal

void HoldFrame() {
    // Without a host this clears the flag, so no hold waits for a later host.
    platform_internal::gHold = Running() != nullptr;
}

bool FrameLost() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->TakeLost();
}

int SavePresentedFrame(const char* path) {
    std::string error;
    if (!platform_internal::SavePresentedPicture(path, error)) {
        LogWarning("cannot save the picture %s: %s", path != nullptr ? path : "(no path)",
                   error.c_str());
        return -1;
    }
    return 0;
}

int SaveDrawnFrame(const char* path) {
    std::vector<std::uint32_t> pixels;
    if (path == nullptr || !ReadWholeFrame(pixels, true)) {
        LogWarning("cannot save the picture %s: nothing has been drawn", path ? path : "(no path)");
        return -1;
    }
    return SavePixels(path, pixels);
}
