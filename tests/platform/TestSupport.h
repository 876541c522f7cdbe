// Shared by the platform tests: PNG fixtures written on the spot, a data folder to run in, the
// offscreen platform started for one test, and a recorder of what the observer hears.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tools/PlatformTools.h"

namespace testsupport {

// Pixels as 0xAARRGGBB, row by row.
using Pixels = std::vector<std::uint32_t>;

// Writes an 8-bit RGBA PNG (stored, uncompressed). false if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const Pixels& pixels);
std::vector<unsigned char> EncodePng(int width, int height, const Pixels& pixels);
// An RGBA PNG with well-formed chunks around the given (zlib) picture data.
std::vector<unsigned char> AssemblePng(int width, int height,
                                       const std::vector<unsigned char>& compressed);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A fresh folder holding an empty `file/`, made the working directory for the test's lifetime.
class DataFolder {
  public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& Root() const { return root_; }

  private:
    std::string root_;
    std::string previous_;
};

// Every test on the offscreen host: a data folder, the platform started, black clear colour and
// pure green as the transparent colour (as the game sets them), ended afterwards.
class OffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A PNG under file/ in the data folder; returns its game path ("file/<name>").
    std::string MakePng(const std::string& name, int width, int height, const Pixels& pixels);

  private:
    DataFolder* folder_ = nullptr;
};

struct Recorded {
    std::string kind; // "rect", "image" or "rotated"
    int x = 0;
    int y = 0;
    ImageHandle image;
    double scale = 0.0;
};

class RecordingObserver : public PlatformObserver {
  public:
    std::vector<Recorded> draws;
    void OnSoundStart(SoundHandle, int) override {}
    void OnSoundStop(SoundHandle) override {}
    void OnRandom(int, int) override {}
    void OnDrawRect(int x1, int y1, int, int, Color, bool) override;
    void OnDrawImage(int x, int y, ImageHandle image, bool) override;
    void OnDrawRotated(int x, int y, double scale, double, ImageHandle image, bool, bool) override;
    void OnDrawText(int, int, Color, const std::string&) override {}
};

// The bounding box and number of presented pixels that differ from `background`.
struct Painted {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
    int count = 0;
};
Painted FindPainted(Color background);

} // namespace testsupport
