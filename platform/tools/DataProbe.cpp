// Facts about data files for the data tools: checked and decoded the way the game's own loaders
// do (formats/, the image loader's decode, SDL_mixer and FreeType), so a file that passes here is
// one the game loads.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformInternal.h"
#include "platform/fonts/FontFaces.h"
#include "platform/formats/Ogg.h"
#include "platform/tools/DataProbe.h"

namespace {

// Opens the mixer on SDL's silent driver when nobody has opened it; closes it again on leaving.
class ScopedMixer {
  public:
    ScopedMixer() {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec returns how many times the device is open, so nonzero means somebody else
        // opened it. The object is then ready but owned_ stays false, and the destructor leaves
        // that mixer alone.
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
            ready_ = true;
            return;
        }
        // SDL picks its audio driver while the subsystem starts, so the hint has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // owned_ is still false here, so the destructor will not give the audio subsystem
            // back; it has to be done before returning.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        ready_ = true;
        owned_ = true;
    }
    ~ScopedMixer() {
        if (owned_) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    ScopedMixer(const ScopedMixer&) = delete;
    ScopedMixer& operator=(const ScopedMixer&) = delete;
    bool Ready() const { return ready_; }

  private:
    bool ready_ = false;
    bool owned_ = false;
};

} // namespace

namespace data_probe {

bool Exists(const char* path) {
    return path != nullptr && platform_internal::DataPathExists(path);
}

bool InspectPicture(const char* path, int& width, int& height, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!platform_internal::ReadWholeFile(path, bytes, error)) {
        return false;
    }
    // CheckPicture answers with the reason as text, and an empty string means the picture passed.
    // Its width and height are replaced below by those of the decoded surface.
    error = platform_internal::CheckPicture(bytes, width, height);
    if (!error.empty()) {
        return false;
    }
    SDL_Surface* picture = platform_internal::DecodePicture(bytes, 0, error);
    if (picture == nullptr) {
        return false;
    }
    width = picture->w;
    height = picture->h;
    SDL_FreeSurface(picture);
    return true;
}

bool InspectSound(const char* path, double& seconds, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!platform_internal::ReadWholeFile(path, bytes, error)) {
        return false;
    }
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    // rate and samples are not used further: this call only proves that the length can be read.
    // The seconds reported come from the decoded sound.
    if (!formats::ReadOggLength(bytes.data(), bytes.size(), rate, samples, error)) {
        return false;
    }
    // The game plays a cut file up to the cut, with a warning: the checker reports it.
    error = formats::OggCutShort(bytes.data(), bytes.size());
    if (!error.empty()) {
        return false;
    }
    // Opened only after the byte checks pass. It closes when the function returns, so the chunk
    // must be freed before then.
    ScopedMixer mixer;
    if (!mixer.Ready()) {
        error = std::string("no mixer to decode with: ") + Mix_GetError();
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_mixer, which closes it whether or not the decoding succeeds.
    // The stream reads straight from bytes, which must stay alive until then.
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) {
        error = Mix_GetError();
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // SDL_mixer converts a loaded chunk to the device's own format, so its byte count has to be
    // measured against the device's rate, channels and sample size, not the file's.
    Mix_QuerySpec(&frequency, &format, &channels);
    const double bytesPerSecond =
        static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // At 44100 Hz, 2 channels and 16 bits a second takes 44100 * 2 * 2 = 176400 bytes, so a chunk
    // of 352800 bytes lasts 2.0 seconds. An empty chunk gives 0 and is refused below.
    seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    Mix_FreeChunk(chunk);
    if (seconds <= 0.0) {
        error = "it decodes to no sound at all";
        return false;
    }
    return true;
}

bool InspectFontFamilies(const char* path, std::vector<std::string>& families, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!platform_internal::ReadWholeFile(path, bytes, error)) {
        return false;
    }
    return fonts::ReadFontFamilies(bytes.data(), bytes.size(), families, error);
}

bool SavePicture(const char* diskPath, const std::vector<std::uint32_t>& pixels, int width,
                 int height, std::string& error) {
    // SDL will read height rows of width pixels from the vector's memory, so a count that differs
    // is refused first. The product is taken in size_t, not int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "the picture's size does not match its pixels";
        return false;
    }
    // SDL wants a writable pointer and the surface uses this memory without copying it, so the
    // copy must outlive the surface. SDL_FreeSurface leaves the memory to the vector. The row
    // pitch is in bytes: 640 pixels make 2560.
    std::vector<std::uint32_t> copy(pixels);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = platform_internal::WritePng(surface, diskPath, error);
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace data_probe
