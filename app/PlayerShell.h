// The player's shell around the game's frame: the pause and settings menus, the player's keys
// and pad buttons, volume and mute, the window remembered, screenshots, the recorded run and the
// best times. The game's frame never sees any of it: the keys it counts are the six it has
// always known, and everything here is drawn after its frame.
//
// A playback (--play) runs through the same shell: the recorded run gives the game its keys, the
// player's keys only stop it (Esc), save a screenshot (F12), mute (M) or go fullscreen (F11), the
// player's volume, mute and window apply, and neither a run file nor a best time is kept.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Feedback.h"
#include "app/Game.h"
#include "app/Ghost.h"
#include "app/RunTally.h"
#include "app/session/FrameFeature.h"
#include "app/session/GameSession.h"
#include "input/InputScript.h"
#include "platform/Handles.h"
#include "shell/PauseGate.h"
#include "shell/Records.h"
#include "shell/Settings.h"
#include "shell/SettingsMenu.h"

struct PlayerShellOptions {
    std::string configFolder;   // settings and records; "" reads and writes none
    std::string dataHome;       // runs/ and screenshots/; "" keeps none
    std::string picturesFolder; // screenshots go here when set (the player's Pictures folder)
    std::string recordPath;     // --record FILE; "" keeps the run in dataHome's runs/
    // What puts a rewritten run file in its place (rename(); tests watch or fail it).
    int (*renameRunFile)(const char* from, const char* to) = nullptr;
    std::string version;
    std::uint64_t seed = 0;
    // From the command line, over the settings for this run only; -1 when not given.
    int scale = -1;
    int fullscreen = -1;
    // A Restart plays on with the same seed (--seed given) instead of a new one from the clock.
    bool keepSeed = false;
    // --play: the recorded run to show (it must outlive the shell); null for a player's game.
    const InputScript* playback = nullptr;
    // The page: Quit goes back to the title (a page is never closed from inside), and the
    // settings menu leaves out what the host has no use for.
    bool quitToTitle = false;
    std::vector<shell::SettingsMenu::Row> hiddenRows;
    // The time the ghost's work (looking through the best run, catching up) may take in a
    // frame, and the most frames of it (tests make it exact by the frames).
    std::chrono::microseconds ghostSlice{3000};
    std::int64_t ghostFramesPerFrame = INT64_MAX;
};

class PlayerShell : public FrameFeature {
  public:
    explicit PlayerShell(PlayerShellOptions options);
    ~PlayerShell() override;

    // Before the start: reads the settings and records, puts the window part of the settings
    // and the seed into `run`, and opens the run file. False, with the problem, when the run
    // cannot be recorded where --record asked.
    bool Prepare(GameRunOptions& run, std::string& problem);

    void Started() override;
    // Reads the keys; the menus, a restart and a quit to the title are taken here.
    Verdict Begin(int frame, GameSession& session) override;
    // Practice's states are saved from the session and put back in its place here.
    void BeforeTick(int frame, GameSession& session) override;
    bool GameInput(InputFrame& input) override;
    void AfterGame(int frame, const GameSession& session) override;
    void DrawPaused() override;
    void End() override;

    const shell::Settings& CurrentSettings() const { return settings_; }
    const shell::Records& CurrentRecords() const { return records_; }
    bool Paused() const { return gate_.Paused(); }
    bool SettingsOpen() const { return settingsMenu_ != nullptr; }
    const std::string& RunPath() const { return runPath_; }
    // The maps this run has shown so far, each counted once (the best time's "maps").
    int RunMaps() const { return tally_.Maps(); }
    const RunTally& Tally() const { return tally_; }
    // The splits panel's lines as the last frame drew them (none when it was not drawn), for
    // tests.
    const std::vector<std::string>& SplitsLines() const { return splitsLines_; }
    // The best run's ghost (empty when there is no best run, or it is off).
    const Ghost& CurrentGhost() const { return ghost_; }
    // Practice mode is on (the pause menu's "Practice: on"), and this run file is a practice run.
    bool Practising() const { return practice_; }
    bool PracticeRun() const { return practiceRun_; }
    // The maps whose start practice has kept (the pause menu's map select), in the order first
    // entered.
    std::vector<int> PracticeMaps() const;
    static constexpr int kStateSlots = 9; // F5's slots; the oldest goes when all are full
    // The run --record asked for could not be written (shown and warned at once); the game
    // exits with 1 at its end.
    bool RecordFailed() const { return recordFailed_; }
    // The menus' sounds (pause, cursor move, choice), on the effects' channels.
    void MenuSound(feedback::Effect effect) { feedback_.MenuSound(effect); }
    const feedback::Feedback& CurrentFeedback() const { return feedback_; }
    // The last note shown ("Saved to Pictures/velkaronde-....png"), for tests.
    const std::string& LastNote() const { return note_; }
    // The note as it is drawn: its lines, each within the band the notes keep to (x 70 to 530,
    // clear of the status bar's life gauge and clock).
    std::vector<std::string> NoteLines() const;
    static constexpr int kNoteLeft = 70;
    static constexpr int kNoteRight = 530;

  private:
    void ApplySettings(const shell::Settings& next, bool save, bool force = false);
    void SaveSettingsFile();
    void TakeCommandLine();
    void Note(const std::string& text);
    void TakeScreenshot();
    bool StartRunFile(std::string& problem);
    // Writes to the run file (flushing it when asked); a failure closes it and reports it.
    void WriteRun(const std::string& text, bool flush);
    void RunNotWritten(int cause, const std::string& problem = {});
    // Ends the run file; one that never reached play is not kept among the last runs.
    void FinishRunFile();
    // The same for the shell whose run file is open, when the game is ended by quick_exit.
    static void FinishRunOnQuickExit();
    void Restart();
    Verdict BeginPlayback(const std::function<bool(int)>& pressed, int padPressed);
    // A frame with the settings menu up, and one with the pause menu's gate (up or not).
    Verdict SettingsMenuFrame(const std::function<bool(int)>& pressed, int padPressed,
                              bool focused);
    Verdict GateFrame(GameSession& session, const std::function<bool(int)>& pressed, int padPressed,
                      bool focused);
    // F5 and F8 (or their pad buttons) in a frame the game runs.
    void TakeStateKeys(const std::function<bool(int)>& pressed, int padPressed);
    // What the game is to see down, from the player's keys and pad (or the recorded run).
    InputFrame PlayerInput();
    // A run that reached play is kept among the last runs; the oldest beyond them go.
    void PruneRuns();
    // The boss fell in a run that counts: the best time and segments, saved.
    void KeepFinishedRun();
    // The title's and the ending's notes and the splits, as the settings show them.
    void DrawRunNotes(GamePhase phase, bool logo);
    bool NotesShowing() const;
    // What the paused picture shows apart from the notes; it is drawn again only when this
    // changes.
    std::string PausedLook() const;
    void DrawNotes();
    void DrawPauseMenu();
    void DrawSettingsMenu();
    void DrawPanel(int x1, int y1, int x2, int y2);
    void DrawCentred(int y, std::uint32_t color, const std::string& text);
    void DrawBestNotes(int centreX, int top,
                       const std::vector<std::pair<std::string, Color>>& lines);
    void DrawWrapped(int top, int maxWidth, std::uint32_t color, const std::string& text,
                     bool shaded = false);
    // The splits panel in play (compact or full), and the whole table on the ending.
    void DrawSplitsPanel();
    void DrawSplitsTable();
    // The run file as written so far, with the frames the writer still holds: what
    // best-run.txt keeps.
    std::string RunTextSoFar() const;
    // The ghost from the best run the records name (none when there is none or it is broken).
    void LoadGhost();
    void FollowGhost(const FrameSnapshot& snapshot, const CGameMain& game);
    void DrawGhost(const FrameSnapshot& snapshot);
    // Practice: the mode on or off (a run it was on in is a practice run), and the saved states.
    void SetPractice(bool on);
    void MarkPracticeRun();
    void OfferPracticeMaps();
    struct PracticeSlot {
        int number = 0; // as the notes name it ("State 3"); the map's number for a map's start
        GameState game;
        RunTally tally;
        Ghost::Position ghost;
    };
    PracticeSlot SaveSlot(const GameSession& session, int number) const;
    static std::vector<PracticeSlot>::iterator FindSlot(std::vector<PracticeSlot>& slots,
                                                        int number);
    void LoadSlot(GameSession& session, const PracticeSlot& slot);

    PlayerShellOptions options_;
    shell::Settings settings_;
    shell::SettingsFile settingsFile_;
    bool settingsFound_ = false;
    shell::Records records_;
    shell::PauseGate gate_;
    std::unique_ptr<shell::SettingsMenu> settingsMenu_;
    bool wasPaused_ = false;

    // The raw keyboard and pad of this frame and the last.
    std::array<unsigned char, 256> keys_{};
    std::array<unsigned char, 256> lastKeys_{};
    int pad_ = 0;
    int lastPad_ = 0;
    // After a pause: what the game must not see until it is let go (pressed during the pause).
    bool maskPending_ = false;
    InputFrame masked_;

    // The run as the game saw it.
    std::FILE* run_ = nullptr;
    std::string runPath_;
    bool runInRuns_ = false; // kept among the last runs (not a file --record named)
    bool playBegan_ = false; // the run left the title
    int runFiles_ = 0;       // run files this start has begun (a Restart begins another)
    InputScriptWriter runWriter_;
    std::string runText_; // what the run file holds, kept for best-run.txt
    int framesSinceFlush_ = 0;
    bool recordFailed_ = false;

    // The key counts of the game's last frame, the keyboard's and the pad's apart.
    InputCounts seenCounts_;
    // Best times and splits: this run as they count it, and the best run's splits as they were
    // when it began (a new best replaces the records' own).
    RunTally tally_;
    std::vector<shell::Split> compareSplits_;
    std::vector<shell::Split> compareSegments_; // the best segments as they were when it began
    bool finishedRun_ = false;
    bool newBest_ = false;
    std::vector<std::string> splitsLines_;

    // The best run's ghost, from the file the records named when it was loaded.
    Ghost ghost_;
    bool ghostLoaded_ = false; // LoadGhost ran since the ghost was last switched off
    bool ghostWanted_ = false; // a new best time: the ghost is loaded again once its run is over
    GamePhase lastPhase_ = GamePhase::Title;

    // Practice: the mode, whether this run file is a practice run, F5's states (the oldest
    // first), the maps' starts, and what the next game frame is to do before it runs.
    bool practice_ = false;
    bool practiceRun_ = false;
    std::vector<PracticeSlot> slots_;
    int slotNumber_ = 0; // the number the last F5 gave
    std::vector<PracticeSlot> mapSlots_;
    bool saveWanted_ = false;
    bool loadWanted_ = false;
    int mapSaveWanted_ = -1;
    int mapLoadWanted_ = -1;

    // --play: the next frame of the recorded run.
    std::int64_t playbackFrame_ = 0;

    FontHandle font_;
    FontHandle smallFont_;
    std::string note_;
    int noteFrames_ = 0;
    bool fullscreenSeen_ = false;
    feedback::Feedback feedback_;
    bool screenshotPending_ = false; // F12: saved once this frame is drawn, before the notes
    bool keptClean_ = false;         // the last game frame was kept before its notes were drawn
    std::string pausedLook_;         // what the kept paused picture (slot 1) shows
    bool notesDrawn_ = false;        // the last paused frame had notes over it
    bool firstBegin_ = true;
};
