// The player's shell around the game's frame: the pause and settings menus, the player's keys
// and pad buttons, volume and mute, the window remembered, screenshots, the recorded run and the
// best times. The game's frame never sees any of it: the keys it counts are the six it has
// always known, and everything here is drawn after its frame.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "input/InputScript.h"
#include "shell/PauseGate.h"
#include "shell/Records.h"
#include "shell/Settings.h"
#include "shell/SettingsMenu.h"

struct PlayerShellOptions {
    std::string configFolder;   // settings and records; "" reads and writes none
    std::string dataHome;       // runs/ and screenshots/; "" keeps none
    std::string picturesFolder; // screenshots go here when set (the player's Pictures folder)
    std::string recordPath;     // --record FILE; "" keeps the run in dataHome's runs/
    std::string version;
    std::uint64_t seed = 0;
    // From the command line, over the settings for this run only; -1 when not given.
    int scale = -1;
    int fullscreen = -1;
    // The page: Quit goes back to the title (a page is never closed from inside), and the
    // settings menu leaves out what the host has no use for.
    bool quitToTitle = false;
    std::vector<shell::SettingsMenu::Row> hiddenRows;
};

class PlayerShell : public FrameShell {
  public:
    explicit PlayerShell(PlayerShellOptions options);
    ~PlayerShell() override;

    // Before the start: reads the settings and records, puts the window part of the settings
    // and the seed into `run`, and opens the run file. False, with the problem, when the run
    // cannot be recorded where --record asked.
    bool Prepare(GameRunOptions& run, std::string& problem);

    void Started() override;
    Verdict Begin() override;
    void CountKeys() override;
    void AfterGame(const CGameMain& game) override;
    void DrawPaused() override;
    void End() override;

    const shell::Settings& CurrentSettings() const { return settings_; }
    const shell::Records& CurrentRecords() const { return records_; }
    bool Paused() const { return gate_.Paused(); }
    bool SettingsOpen() const { return settingsMenu_ != nullptr; }
    const std::string& RunPath() const { return runPath_; }
    // The last note shown ("Screenshot saved: ..."), for tests.
    const std::string& LastNote() const { return note_; }

  private:
    void ApplySettings(const shell::Settings& next, bool save, bool force = false);
    void SaveSettingsFile();
    void Note(const std::string& text);
    void TakeScreenshot();
    bool StartRunFile(std::string& problem);
    void DrawNotes();
    void DrawPauseMenu();
    void DrawSettingsMenu();
    void DrawPanel(int x1, int y1, int x2, int y2);
    void DrawCentred(int y, std::uint32_t color, const std::string& text);

    PlayerShellOptions options_;
    shell::Settings settings_;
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
    std::array<unsigned char, 256> maskedKeys_{};
    int maskedPad_ = 0;

    // The run as the game saw it.
    std::FILE* run_ = nullptr;
    std::string runPath_;
    InputScriptWriter runWriter_;
    int framesSinceFlush_ = 0;

    // Best times: the maps this run has been through, and where the last frame was.
    std::int32_t lastPhase_ = 0;
    std::int32_t lastMap_ = -1;
    int runMaps_ = 0;
    bool finishedRun_ = false;
    int finishedTimeLeft_ = 0;
    bool newBest_ = false;

    int font_ = -1;
    int smallFont_ = -1;
    std::string note_;
    int noteFrames_ = 0;
    bool fullscreenSeen_ = false;
};
