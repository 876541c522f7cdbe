/*
 * Drives a CGameMain and a separate GameState without a session. SetUp loads the assets and builds
 * the state; each Frame then sets the buttons, runs the rules, passes on their events and shows
 * the picture. Every step that can raise events ends in PassEvents, so none are left over for the
 * next one.
 */
#include "SceneSupport.h"

#include "app/session/GameSession.h"
#include "input/Input.h"
#include "objects/GameState.h"

void SceneTest::SetUp() {
    // The scratch folder and platform must exist before LoadAssets reads files.
    ScratchPlatformTest::SetUp();
    scene = std::make_unique<CGameMain>();
    scene->LoadAssets();
    ASSERT_EQ(scene->FatalDataError(), "");
    state = scene->NewState(7);
    PassEvents();
    Init();
}

void SceneTest::TearDown() {
    // The scene goes while the platform it loaded into is still up.
    scene.reset();
    ScratchPlatformTest::TearDown();
}

void SceneTest::Init() {
    scene->Init(state);
    PassEvents();
}

void SceneTest::SetMap(std::int32_t mapNumber, std::int32_t x, std::int32_t y) {
    scene->SetMap(state, mapNumber, x, y);
    PassEvents();
}

void SceneTest::PassEvents() {
    PassGameEvents(*scene, state.events);
    // Without this the same sounds would be passed on again next frame.
    state.events.Clear();
}

void SceneTest::Frame(const std::vector<Button>& pressed) {
    InputCounts& input = state.input;
    for (int b = 0; b < kButtonCount; ++b) {
        input.Set(static_cast<Button>(b), 0);
    }
    for (const Button button : pressed) {
        input.Set(button, 1);
    }
    // Cleared before the rules run, so the frame's sounds are recorded as well as its drawing.
    recorder.Clear();
    scene->Rules(state, &picture);
    PassEvents();
    ShowPicture(picture);
    PresentFrame();
}

void SceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void SceneTest::StartPlay() {
    while (state.phase == GamePhase::Title && state.phaseFrames < 120) {
        Frame();
    }
    Frame({Button::Jump});
    ASSERT_EQ(state.phase, GamePhase::Play);
}

CPlayer* SceneTest::Player() const {
    return dynamic_cast<CPlayer*>(state.Player());
}

CEnemy* SceneTest::AddEnemy(float x, float y, const std::string& name) {
    return static_cast<CEnemy*>(
        state.Add(std::make_unique<CEnemy>(x, y, name, &scene->EnemyKinds())));
}

bool SceneTest::ShowedImage(int slot) const {
    for (const SDrawCall& call : recorder.draws) {
        if (call.kind == SDrawCall::Image && call.image == scene->ScreenImage(slot) &&
            call.x1 == 0 && call.y1 == 0) {
            return true;
        }
    }
    return false;
}

bool SceneTest::ShowedLogo() const {
    // Exactly two calls, the white rectangle first, then the logo.
    if (recorder.draws.size() != 2 || !ShowedImage(1)) {
        return false;
    }
    const SDrawCall& white = recorder.draws[0];
    return white.kind == SDrawCall::Rect && white.x1 == 0 && white.y1 == 0 && white.x2 == 640 &&
           white.y2 == 480 && white.filled && white.color == MakeColor(255, 255, 255);
}
