/*
 * Turns practice requests into saved and restored moments of a run. Begin and AfterGame only mark
 * what is wanted; BeforeTick carries it out, so a state is taken or replaced before a game frame
 * runs and not in the midst of one. A slot holds the game's state, the tally and the ghost's
 * position together, and loading puts all three back so they stay in step.
 */
#include "app/player/Practice.h"

#include <algorithm>
#include <string>

#include "app/session/GameSession.h"
#include "shell/KeyNames.h"

FrameFeature::Verdict Practice::Begin(int /*frame*/, GameSession& /*session*/) {
    const GateNews& news = context_.gateNews;
    // The gate at the title is a fresh one, so it is told again of practice and its maps, even
    // when it did not step this frame.
    if (news.backToTitle) {
        OfferPracticeMaps();
    }
    if (!news.stepped) {
        return {};
    }
    if (news.togglePractice) {
        SetPractice(!context_.practice);
    }
    if (news.loadMap >= 0) {
        mapLoadWanted_ = news.loadMap;
    }
    if (news.runGame) {
        TakeStateKeys();
    }
    return {};
}

void Practice::TakeStateKeys() {
    const int padPressed = context_.PadPressed();
    const auto padFor = [this, padPressed](shell::PadAction action) {
        for (int button : context_.settings.bindings.Buttons(action)) {
            if ((padPressed & PadBit(static_cast<shell::PadButton>(button))) != 0) {
                return true;
            }
        }
        return false;
    };
    // Pressed compares this frame with the last, so a key held down asks only once.
    const bool save = context_.Pressed(shell::kKeyF5) || padFor(shell::PadAction::SaveState);
    const bool load = context_.Pressed(shell::kKeyF8) || padFor(shell::PadAction::LoadState);
    if ((save || load) && !context_.practice) {
        context_.Note("Practice is off: the pause menu turns it on");
    } else if ((save || load) && lastPhase_ != GamePhase::Play) {
        context_.Note("States are saved and loaded in play");
    } else {
        // With no key pressed this branch runs too; the "or" keeps an earlier request until
        // BeforeTick clears it.
        saveWanted_ = saveWanted_ || save;
        loadWanted_ = loadWanted_ || load;
    }
}

Practice::Slot Practice::SaveSlot(const GameSession& session, int number) const {
    return Slot{number, session.State(), records_.Tally(), ghost_.Save()};
}

void Practice::LoadSlot(GameSession& session, const Slot& slot) {
    session.ReplaceState(slot.game); // its music where its clock has it
    records_.SetTally(slot.tally);
    ghost_.Restore(slot.ghost);
    context_.sounds->ForgetSounds();
    // As after a pause: what is down now was not down in the state loaded, so it is no press
    // until it is let go; what the state held down goes on counting if it still is.
    context_.seenCounts = session.State().input;
    context_.maskPending = true;
    lastPhase_ = session.State().phase;
}

std::vector<Practice::Slot>::iterator Practice::FindSlot(std::vector<Slot>& slots, int number) {
    return std::find_if(slots.begin(), slots.end(),
                        [number](const Slot& s) { return s.number == number; });
}

void Practice::BeforeTick(int /*frame*/, GameSession& session) {
    // The map's start is kept first, since a load before it would store the loaded state under
    // this map's number. Saving before loading means F5 and F8 in one frame load the state just
    // saved; a map chosen as well is loaded last and so wins.
    if (mapSaveWanted_ >= 0) {
        KeepMapStart(session);
    }
    if (saveWanted_) {
        SaveState(session);
    }
    if (loadWanted_) {
        LoadState(session);
    }
    if (mapLoadWanted_ >= 0) {
        LoadMapStart(session);
    }
}

void Practice::KeepMapStart(const GameSession& session) {
    Slot slot = SaveSlot(session, mapSaveWanted_);
    // A map reached again replaces its slot in place, so the list stays in the order first
    // entered.
    const auto at = FindSlot(mapSlots_, mapSaveWanted_);
    if (at != mapSlots_.end()) {
        *at = std::move(slot);
    } else {
        mapSlots_.push_back(std::move(slot));
    }
    mapSaveWanted_ = -1;
    OfferPracticeMaps();
}

void Practice::SaveState(const GameSession& session) {
    saveWanted_ = false;
    // Runs from 1 to 9 and round again: 0 gives 1, 8 gives 9, and 9 % 9 + 1 gives 1.
    slotNumber_ = slotNumber_ % kStateSlots + 1;
    Slot slot = SaveSlot(session, slotNumber_);
    const auto at = FindSlot(slots_, slotNumber_);
    if (at != slots_.end()) {
        slots_.erase(at); // the oldest: the numbers go round
    }
    // Appended at the end, so back() in LoadState is the newest state whatever its number.
    slots_.push_back(std::move(slot));
    context_.Note("State " + std::to_string(slotNumber_) + " saved: F8 loads it");
}

void Practice::LoadState(GameSession& session) {
    loadWanted_ = false;
    if (slots_.empty()) {
        context_.Note("No state saved yet: F5 saves one");
    } else {
        LoadSlot(session, slots_.back());
        context_.Note("State " + std::to_string(slots_.back().number) + " loaded");
    }
}

void Practice::LoadMapStart(GameSession& session) {
    const int map = mapLoadWanted_;
    mapLoadWanted_ = -1;
    const auto at = FindSlot(mapSlots_, map);
    if (at != mapSlots_.end()) {
        LoadSlot(session, *at);
        context_.Note("Map " + std::to_string(map) + " from its start");
    }
}

void Practice::AfterGame(int /*frame*/, const GameSession& session) {
    lastPhase_ = session.Snapshot().phase;
    const RunTally& tally = records_.Tally();
    // Practice turned on midway through a map keeps no start until the map next changes.
    if (context_.practice && context_.options.playback == nullptr && tally.InPlay() &&
        records_.MapChanged()) {
        mapSaveWanted_ = tally.CurrentMap(); // before the next frame runs
    }
}

std::vector<int> Practice::PracticeMaps() const {
    std::vector<int> maps;
    for (const Slot& slot : mapSlots_) {
        maps.push_back(slot.number);
    }
    return maps;
}

void Practice::OfferPracticeMaps() {
    context_.gate.SetPractice(context_.practice, PracticeMaps());
}

void Practice::SetPractice(bool on) {
    context_.practice = on;
    // Turning practice off again does not undo the mark on the run.
    if (on) {
        recorder_.MarkPracticeRun();
    }
    OfferPracticeMaps();
    context_.Note(on ? "Practice on: F5 saves a state, F8 loads it; this run is no best time"
                     : "Practice off");
}
