// The picture, sound and font loaders on any bytes: the first byte picks the loader, the rest is
// the file. Each load succeeds or fails with a warning; a loaded picture is drawn and a loaded
// font writes a line. The data checker's probes read the same bytes. The platform restarts every
// so often to let go of what was loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Platform.h"
#include "platform/tools/DataProbe.h"

namespace {

constexpr int kRunsPerStart = 200;
int gRuns = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzPlatform("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (++gRuns % kRunsPerStart == 0) {
        EndPlatform();
        if (StartPlatform() != 0) {
            FuzzFailure("the platform does not start again");
        }
    }
    const std::uint8_t which = data[0] % 4;
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    std::string error;
    switch (which) {
    case 0:
    case 1: {
        // Whole pictures decoded at once or in the background, and a sheet cut into cells.
        WriteFuzzFile("file/graph/x.png", body, length);
        SetAsyncLoading(which == 1);
        const ImageHandle image = LoadImageFile("file/graph/x.png");
        ImageHandle cells[4];
        LoadImageCells("file/graph/x.png", 4, 2, 2, 8, 8, cells);
        SetAsyncLoading(false);
        ClearScreen();
        DrawImage(3, 5, image, true);
        DrawImageRotated(20, 20, 1.5, 0.3, cells[3], true, true);
        PresentFrame();
        int w = 0;
        int h = 0;
        data_probe::InspectPicture("file/graph/x.png", w, h, error);
        break;
    }
    case 2: {
        WriteFuzzFile("file/audio/x.ogg", body, length);
        const SoundHandle sound = LoadSoundFile("file/audio/x.ogg");
        StartSound(sound, kPlayOnce, 1);
        PresentFrame();
        IsSoundPlaying(sound);
        StopSound(sound);
        double seconds = 0.0;
        data_probe::InspectSound("file/audio/x.ogg", seconds, error);
        break;
    }
    default: {
        RegisterFontMemory(body, length);
        WriteFuzzFile("file/x.otf", body, length);
        std::vector<std::string> families;
        if (data_probe::InspectFontFamilies("file/x.otf", families, error)) {
            for (const std::string& family : families) {
                const FontHandle font = MakeFont(family.c_str(), 24, 1, 3, -1, 0);
                DrawFormattedText(10, 10, MakeColor(200, 0, 0), font, "%d.%2d", 3, 59);
            }
        }
        break;
    }
    }
    return 0;
}
