// Practice: turned on from the pause menu (the run becomes a practice run, no best time), F5
// saves the state (nine slots, the oldest goes) and F8 loads the last saved; each map's start
// is kept as it is reached, for the pause menu's map select.
#pragma once

#include <vector>

#include "app/player/Ghost.h"
#include "app/player/GhostFeature.h"
#include "app/player/PlayerContext.h"
#include "app/player/RunRecorder.h"
#include "app/player/RunRecords.h"
#include "app/runs/RunTally.h"
#include "app/session/FrameFeature.h"
#include "objects/GameState.h"

class Practice : public FrameFeature, public NewRunListener {
  public:
    static constexpr int kStateSlots = 9; // F5's slots; the oldest goes when all are full

    Practice(PlayerContext& context, RunRecorder& recorder, RunRecords& records,
             GhostFeature& ghost)
        : context_(context), recorder_(recorder), records_(records), ghost_(ghost) {}

    Verdict Begin(int frame, GameSession& session) override;
    void BeforeTick(int frame, GameSession& session) override;
    void AfterGame(int frame, const GameSession& session) override;
    void NewRun() override { lastPhase_ = GamePhase::Title; }

    bool Practising() const { return context_.practice; }
    // The maps whose start practice has kept, in the order first entered.
    std::vector<int> PracticeMaps() const;

  private:
    struct Slot {
        int number = 0; // as the notes name it ("State 3"); the map's number for a map's start
        GameState game;
        RunTally tally;
        Ghost::Position ghost;
    };
    void SetPractice(bool on);
    void OfferPracticeMaps();
    // F5 and F8 (or their pad buttons) in a frame the game runs.
    void TakeStateKeys();
    Slot SaveSlot(const GameSession& session, int number) const;
    void LoadSlot(GameSession& session, const Slot& slot);
    static std::vector<Slot>::iterator FindSlot(std::vector<Slot>& slots, int number);
    void KeepMapStart(const GameSession& session);
    void SaveState(const GameSession& session);
    void LoadState(GameSession& session);
    void LoadMapStart(GameSession& session);

    PlayerContext& context_;
    RunRecorder& recorder_;
    RunRecords& records_;
    GhostFeature& ghost_;
    GamePhase lastPhase_ = GamePhase::Title;
    std::vector<Slot> slots_; // F5's states, the oldest first
    int slotNumber_ = 0;      // the number the last F5 gave
    std::vector<Slot> mapSlots_;
    // What the next game frame is to do before it runs.
    bool saveWanted_ = false;
    bool loadWanted_ = false;
    int mapSaveWanted_ = -1;
    int mapLoadWanted_ = -1;
};
