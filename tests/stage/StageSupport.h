// What the stage and scene tests share: a scratch working folder holding `file/`, with the
// offscreen platform started on it, and a recorder of what the game asks of the platform.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/tools/PlatformTools.h"

// Creates a fresh scratch folder, copies `fixture` (a folder holding `file/`, or "" for an
// empty `file/`) into it and makes it the working directory. Removed again by LeaveScratchFolder.
void EnterScratchFolder(const std::string& fixture);
void LeaveScratchFolder();

// Writes `text` to `path`, relative to the scratch folder, creating folders on the way.
void WriteDataFile(const std::string& path, const std::string& text);
void CopyDataFile(const std::string& from, const std::string& path);

struct SDrawCall {
    enum Kind { Rect, Image, Rotated, Text } kind;
    int x1, y1, x2, y2; // rect corners; x1, y1 is the position of the others
    Color color;
    bool filled;
    ImageHandle image;
    std::string text;
};

class PlatformRecorder : public PlatformObserver {
  public:
    void OnSoundStart(SoundHandle sound, int mode) override { starts.push_back({sound, mode}); }
    void OnSoundStop(SoundHandle sound) override { stops.push_back(sound); }
    void OnRandom(int, int) override {}
    void OnDrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) override {
        draws.push_back({SDrawCall::Rect, x1, y1, x2, y2, color, filled, ImageHandle(), {}});
    }
    void OnDrawImage(int x, int y, ImageHandle image, bool) override {
        draws.push_back({SDrawCall::Image, x, y, 0, 0, 0, false, image, {}});
    }
    void OnDrawRotated(int x, int y, double, double, ImageHandle image, bool, bool) override {
        draws.push_back({SDrawCall::Rotated, x, y, 0, 0, 0, false, image, {}});
    }
    void OnDrawText(int x, int y, Color color, const std::string& text) override {
        draws.push_back({SDrawCall::Text, x, y, 0, 0, color, false, ImageHandle(), text});
    }
    bool Started(SoundHandle sound, int mode) const {
        return std::find(starts.begin(), starts.end(), std::make_pair(sound, mode)) != starts.end();
    }
    bool Stopped(SoundHandle sound) const {
        return std::find(stops.begin(), stops.end(), sound) != stops.end();
    }
    void Clear() {
        starts.clear();
        stops.clear();
        draws.clear();
    }
    std::vector<SDrawCall> Of(SDrawCall::Kind kind) const {
        std::vector<SDrawCall> found;
        for (const SDrawCall& call : draws) {
            if (call.kind == kind) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<std::pair<SoundHandle, int>> starts; // sound, mode
    std::vector<SoundHandle> stops;
    std::vector<SDrawCall> draws;
};

// A test with the offscreen platform running on a scratch copy of `Fixture()`.
class ScratchPlatformTest : public ::testing::Test {
  protected:
    virtual std::string Fixture() const { return ""; }
    void SetUp() override;
    void TearDown() override;

    PlatformRecorder recorder;
};
