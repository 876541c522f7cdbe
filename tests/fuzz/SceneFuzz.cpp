// The scene on a fuzzed map with fuzzed keys. The input is a map file, a zero byte, then one byte
// per frame whose low six bits hold left, right, up, down, Z and X. The map stands in for map 0
// of the scene tests' plain data; play starts on it at once and runs for up to 600 frames, through
// whatever exits, deaths and restarts the keys lead to. Maps the game would warn about as too
// slow for a frame are skipped (the readers' own limits are what is under test there).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"
#include "scene/SceneTestAccess.h"
#include "stage/FrameCost.h"
#include "stage/StageReaders.h"

namespace {

constexpr std::size_t kMaxFrames = 600;
const Button kButtons[6] = {Button::Left, Button::Right, Button::Up,
                            Button::Down, Button::Jump,  Button::Shoot};

CGameMain* gScene = nullptr;
GameState* gState = nullptr; // played as the game's session plays its own
DrawList* gPicture = nullptr;

// What the rules asked for, passed on to the platform as the game does.
void PassEvents() {
    PassGameEvents(*gScene, gState->events);
    gState->events.Clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzPlatform(VELK_SCENE_FIXTURE);
    gScene = new CGameMain;
    gScene->LoadAssets();
    if (!gScene->FatalDataError().empty() || gScene->Maps().size() < 2) {
        FuzzFailure("the scene fixture does not load: " + gScene->FatalDataError());
    }
    gState = new GameState(gScene->NewState(0));
    gPicture = new DrawList;
    PassEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t mapSize = zero != nullptr ? static_cast<std::size_t>(zero - data) : size;
    WriteFuzzFile("file/mapdata/fuzz.csv", data, mapSize);
    CMapData map;
    std::string error;
    if (!ReadMapFile("file/mapdata/fuzz.csv", map, error) ||
        !FrameCostProblem("fuzz", map).empty()) {
        return 0;
    }

    // Map 0's blocks leave the list (map 1 is shown) before the new map takes its place.
    GameState& state = *gState;
    gScene->SetMap(state, 1, 64, 64);
    SceneTestAccess::Maps(*gScene)[0] = std::move(map);
    state.input = InputCounts{};
    gScene->Init(state);
    PassEvents();
    state.phase = GamePhase::Play;
    state.phaseFrames = 0;

    const std::uint8_t* keys = zero != nullptr ? zero + 1 : data + size;
    const std::size_t frames =
        std::min<std::size_t>(kMaxFrames, static_cast<std::size_t>(data + size - keys));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        InputFrame input;
        for (int bit = 0; bit < 6; ++bit) {
            input.SetKey(kButtons[bit], ((keys[frame] >> bit) & 1) != 0);
        }
        ClearScreen();
        gScene->Tick(state, input, gPicture);
        PassEvents();
        ShowPicture(*gPicture);
        PresentFrame();
    }
    return 0;
}
