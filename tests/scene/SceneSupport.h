// A loaded game-main scene on a scratch copy of the plain fixture data folder, and a state of the
// test's own that it runs frame by frame with the offscreen platform, as the game's session runs
// its state: the rules, then what they asked for passed on, then the picture shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StageSupport.h"
#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Player.h"
#include "scene/GameMain.h"
#include "scene/SceneTestAccess.h"

class SceneTest : public ScratchPlatformTest {
  protected:
    std::string Fixture() const override { return VELK_SCENE_FIXTURE; }
    void SetUp() override;
    void TearDown() override;

    // One frame as the frame loop runs it, with the `pressed` buttons reading 1 (a press in this
    // frame) and every other button 0. The recorder holds only this frame's calls.
    void Frame(const std::vector<Button>& pressed = {});
    void Frames(int count);
    // From the title's first frame: press Z and play the frame that starts the game.
    void StartPlay();
    // The rules' own steps on the state, what they ask for passed on as a frame's is.
    void Init();
    void SetMap(std::int32_t mapNumber, std::int32_t x, std::int32_t y);
    void PassEvents();
    void SetPhase(GamePhase phase, std::int32_t phaseFrames) {
        state.phase = phase;
        state.phaseFrames = phaseFrames;
    }

    CPlayer* Player() const;
    template <class T = CGMainObject> std::vector<T*> All(ObjectKind kind) const {
        std::vector<T*> found;
        for (const std::unique_ptr<CGMainObject>& object : state.objects) {
            if (object->GetKind() == kind) {
                found.push_back(dynamic_cast<T*>(object.get()));
            }
        }
        return found;
    }
    CEnemy* AddEnemy(float x, float y, const std::string& name);

    // What this frame drew: the logo, the title or the ending image at (0, 0).
    bool ShowedImage(int slot) const;
    bool ShowedLogo() const;

    std::unique_ptr<CGameMain> scene;
    GameState state;
    DrawList picture;
};
