// The player's shell around the game's frame: the player's features (app/player/) as one
// feature, for the game, the page and the tests. The game's frame never sees any of it: the
// keys it counts are the six it has always known, and everything here is drawn after its frame.
//
// A playback (--play) runs through the same shell: the recorded run gives the game its keys, the
// player's keys only stop it (Esc), save a screenshot (F12), mute (M) or go fullscreen (F11), the
// player's volume, mute and window apply, and neither a run file nor a best time is kept.
#pragma once

#include <string>
#include <vector>

#include "app/player/Feedback.h"
#include "app/player/Ghost.h"
#include "app/player/NoteChannel.h"
#include "app/player/PlayerFeatures.h"
#include "app/player/PlayerOptions.h"
#include "app/runs/RunTally.h"
#include "app/session/FeatureList.h"
#include "app/session/Game.h"
#include "shell/Records.h"
#include "shell/Settings.h"

class PlayerShell : public FeatureList {
  public:
    explicit PlayerShell(PlayerShellOptions options);
    ~PlayerShell() override;

    // Before the start: reads the settings and records, puts the window part of the settings
    // and the seed into `run`, and opens the run file. False, with the problem, when the run
    // cannot be recorded where --record asked.
    bool Prepare(GameRunOptions& run, std::string& problem);

    const shell::Settings& CurrentSettings() const { return f_.context.settings; }
    const shell::Records& CurrentRecords() const { return f_.records.Records(); }
    bool Paused() const { return f_.context.gate.Paused(); }
    bool SettingsOpen() const { return f_.context.settingsMenu != nullptr; }
    const std::string& RunPath() const { return f_.recorder.RunPath(); }
    // The maps this run has shown so far, each counted once (the best time's "maps").
    int RunMaps() const { return f_.records.Tally().Maps(); }
    const RunTally& Tally() const { return f_.records.Tally(); }
    // The splits panel's lines as the last frame drew them (none when it was not drawn), for
    // tests.
    const std::vector<std::string>& SplitsLines() const { return f_.splits.Lines(); }
    // The best run's ghost (empty when there is no best run, or it is off).
    const Ghost& CurrentGhost() const { return f_.ghost.CurrentGhost(); }
    // Practice mode is on (the pause menu's "Practice: on"), and this run file is a practice run.
    bool Practising() const { return f_.practice.Practising(); }
    bool PracticeRun() const { return f_.recorder.PracticeRun(); }
    // The maps whose start practice has kept (the pause menu's map select), in the order first
    // entered.
    std::vector<int> PracticeMaps() const { return f_.practice.PracticeMaps(); }
    static constexpr int kStateSlots = Practice::kStateSlots;
    // The run --record asked for could not be written (shown and warned at once); the game
    // exits with 1 at its end.
    bool RecordFailed() const { return f_.recorder.RecordFailed(); }
    // The menus' sounds (pause, cursor move, choice), on the effects' channels.
    void MenuSound(feedback::Effect effect) { f_.feedback.Current().MenuSound(effect); }
    const feedback::Feedback& CurrentFeedback() const { return f_.feedback.Current(); }
    // The last note shown ("Saved to Pictures/velkaronde-....png"), for tests.
    const std::string& LastNote() const { return f_.context.notes.Last(); }
    // The note as it is drawn: its lines, each within the band the notes keep to (x 70 to 530,
    // clear of the status bar's life gauge and clock).
    std::vector<std::string> NoteLines() const {
        return f_.context.notes.Lines(f_.context.smallFont);
    }
    static constexpr int kNoteLeft = NoteChannel::kLeft;
    static constexpr int kNoteRight = NoteChannel::kRight;

  private:
    PlayerFeatures f_;
};
