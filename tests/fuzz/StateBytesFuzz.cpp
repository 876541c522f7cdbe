// Any bytes as a saved game state, restored on the scene tests' plain data (practice loads states
// from bytes). Bytes that are taken must save back to exactly themselves, and the state they make
// must play a few frames quickly, drawing no more than the maps' own frames and its objects draw:
// a restored state costs a frame what a state of play costs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "input/Input.h"
#include "objects/DrawList.h"
#include "scene/GameMain.h"
#include "stage/FrameCost.h"

namespace {

constexpr int kFrames = 4;
// The target runs some 5000 inputs a second under the sanitizers, four frames each: a second for
// four frames is a frame cost gone wrong, not a slow machine.
constexpr auto kMostTime = std::chrono::seconds(1);
// The status display: its frame, up to 20 hit-point segments and the time.
constexpr std::size_t kStatusDraws = 22;

CGameMain* gGame = nullptr;
std::size_t gMostMapDraws = 0;

InputFrame Keys(int frame) {
    InputFrame input;
    switch (frame % 4) {
    case 0:
        input.SetKey(Button::Right);
        input.SetKey(Button::Shoot);
        break;
    case 1:
        input.SetKey(Button::Jump);
        break;
    case 2:
        input.SetKey(Button::Left);
        input.SetPad(Button::Shoot);
        break;
    default:
        break;
    }
    return input;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzPlatform(VELK_SCENE_FIXTURE);
    gGame = new CGameMain;
    gGame->LoadAssets();
    if (!gGame->FatalDataError().empty() || gGame->Maps().empty()) {
        FuzzFailure("the scene fixture does not load: " + gGame->FatalDataError());
    }
    for (const CMapData& map : gGame->Maps()) {
        gMostMapDraws =
            std::max(gMostMapDraws, static_cast<std::size_t>(FirstFrameCost(map).draws));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    GameState state;
    std::string error;
    if (!gGame->RestoreState(bytes, state, error)) {
        if (error.empty()) {
            FuzzFailure("bytes refused without a reason");
        }
        return 0;
    }
    if (gGame->SaveState(state) != bytes) {
        FuzzFailure("bytes taken as a state save back different");
    }

    // Each frame draws the map's background and blocks (no more than a map's first frame), at
    // most two pictures an object, and the status display. Objects are swept after the picture:
    // it may show the frame's new shots, items and effects, at most two for each object before.
    DrawList picture;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::size_t before = state.objects.size();
        gGame->Tick(state, Keys(frame), &picture);
        state.events.Clear();
        const std::size_t most = gMostMapDraws + 2 * (3 * before + 3) + kStatusDraws;
        if (picture.size() > most) {
            FuzzFailure("frame " + std::to_string(frame) + " drew " +
                        std::to_string(picture.size()) + " pictures, more than " +
                        std::to_string(most));
        }
    }
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > kMostTime) {
        FuzzFailure(
            std::to_string(kFrames) + " frames took " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
            " ms");
    }
    return 0;
}
