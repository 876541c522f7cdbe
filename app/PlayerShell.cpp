#include "app/PlayerShell.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "input/Input.h"
#include "objects/Arithmetic.h"
#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"
#include "shell/KeyNames.h"
#include "shell/Splits.h"
#include "shell/TextWrap.h"
#include "shell/UserFiles.h"

namespace {

constexpr int kNoteFrames = 150; // a note stays up two and a half seconds
constexpr int kNoteLineHeight = 22;
constexpr int kTagFrames = 180;  // "Recorded run" stays up three seconds
constexpr int kFlushFrames = 60; // the run file is flushed once a second
constexpr std::size_t kKeptRuns = 5;
constexpr int kStaleSeconds = 60; // a save's temporary file older than this was left by a kill

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kChosen = 0xFFD040; // the cursor's line
constexpr Color kDim = 0xB0A8A0;
constexpr Color kPanel = 0x200808; // the status bar's dark red, darker
constexpr Color kFrame = 0x801818;
constexpr Color kAhead = 0x70E070;  // a split faster than the best run's
constexpr Color kBehind = 0xFF7060; // slower
constexpr Color kGold = 0xFFC000;   // fewer frames on the map than any finished run before

// The splits panel: at most this many of the route's maps, the latest, under the clock.
constexpr int kSplitsShown = 8; // clear of the boss below
constexpr int kSplitsLineHeight = 20;

// The ghost: how strongly it is drawn over the frame.
constexpr int kGhostAlpha = 110;
constexpr Color kGhostColor = 0xC8D8FF;

// The pause menu's map select: maps a column.
constexpr int kMapsPerColumn = 8;
// The settings menu shows this many rows at a time, and scrolls with the cursor.
constexpr int kSettingsRowsShown = 15;

// The game's buttons the player's left, right, jump and shoot stand for.
constexpr Button kGameButtons[shell::kActionCount] = {Button::Left, Button::Right, Button::Jump,
                                                      Button::Shoot};
// The game's pad bits for jump and shoot (ButtonPadBit), in which the menus read the pad too.
constexpr int kGameJump = 0x40;
constexpr int kGameShoot = 0x10;
constexpr int kGameStart = 0x200;

int PadBit(shell::PadButton button) {
    switch (button) {
    case shell::PadButton::South:
        return kPadSouth;
    case shell::PadButton::East:
        return kPadEast;
    case shell::PadButton::West:
        return kPadWest;
    case shell::PadButton::North:
        return kPadNorth;
    case shell::PadButton::LeftShoulder:
        return kPadLeftShoulder;
    case shell::PadButton::RightShoulder:
        return kPadRightShoulder;
    }
    return 0;
}

// The pad as the menus read it, in the game's numbering: directions, south chooses, west or
// east goes back, Start (or Back) pauses.
int MenuPad(int buttons) {
    int mask = buttons & 0xF;
    if ((buttons & kPadSouth) != 0) {
        mask |= kGameJump;
    }
    if ((buttons & (kPadWest | kPadEast)) != 0) {
        mask |= kGameShoot;
    }
    if ((buttons & (kPadStart | kPadBack)) != 0) {
        mask |= kGameStart;
    }
    return mask;
}

// A folder as a note names it: from the home folder on when it is there ("Pictures").
std::string ShortFolder(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        std::string prefix = home;
        if (prefix.back() != '/') {
            prefix += '/';
        }
        if (folder.compare(0, prefix.size(), prefix) == 0 && folder.size() > prefix.size()) {
            return folder.substr(prefix.size());
        }
    }
    return folder;
}

// "run.txt" for the first run file of a start, "run-2.txt" after a Restart, and so on; no path
// stays no path (the run goes to the runs folder under a name of its own).
std::string NumberedPath(const std::string& path, int number) {
    if (number <= 1 || path.empty()) {
        return path;
    }
    const std::filesystem::path p(path);
    return (p.parent_path() /
            (p.stem().string() + "-" + std::to_string(number) + p.extension().string()))
        .string();
}

// One row of the splits: "Map 4", "12.34", "-1.20" ("" where the best run has no such map).
std::array<std::string, 3> SplitCells(const shell::SplitRow& row) {
    return {"Map " + std::to_string(row.map), shell::FormatSplit(row.frames),
            row.compared ? shell::FormatDelta(row.delta) : ""};
}

Color DeltaColor(const shell::SplitRow& row) {
    return !row.compared || row.delta == 0 ? kDim : row.delta < 0 ? kAhead : kBehind;
}

// The line the tests read for a row: "Map 4 12.34 -1.20", and " gold" for a best segment.
std::string SplitLine(const std::array<std::string, 3>& cells, bool gold) {
    return cells[0] + " " + cells[1] + (cells[2].empty() ? "" : " " + cells[2]) +
           (gold ? " gold" : "");
}

std::string BestLine(const shell::Records& records) {
    return "Best: " + shell::FormatTimeLeft(records.bestTimeLeft) + " left, " +
           std::to_string(records.bestMaps) + (records.bestMaps == 1 ? " map" : " maps");
}

// The shell whose run file is open: a quick exit (the display lost, the window destroyed from
// outside) finishes it.
PlayerShell* gRunFileOpen = nullptr;

} // namespace

PlayerShell::PlayerShell(PlayerShellOptions options) : options_(std::move(options)) {}

PlayerShell::~PlayerShell() {
    End();
}

bool PlayerShell::Prepare(GameRunOptions& run, std::string& problem) {
    if (!options_.configFolder.empty()) {
        const std::string settingsPath = shell::SettingsPath(options_.configFolder);
        // Left by a game killed while saving; a fresh one may be another game's save.
        shell::RemoveStaleTemporaryFiles(settingsPath, kStaleSeconds);
        shell::RemoveStaleTemporaryFiles(shell::RecordsPath(options_.configFolder), kStaleSeconds);
        shell::RemoveStaleTemporaryFiles(options_.configFolder + "/" + shell::kBestRunName,
                                         kStaleSeconds);
        settingsFile_ = shell::SettingsFile(settingsPath);
        shell::LoadedSettings loaded = settingsFile_.Load();
        for (const std::string& warning : loaded.warnings) {
            LogWarning("%s", warning.c_str());
        }
        settings_ = loaded.settings;
        // A file there that cannot be read is no first start: it is left for the player.
        settingsFound_ = loaded.found || !loaded.warnings.empty();
        shell::LoadedRecords records =
            shell::LoadRecords(shell::RecordsPath(options_.configFolder));
        for (const std::string& warning : records.warnings) {
            LogWarning("%s", warning.c_str());
        }
        records_ = records.records;
    }
    TakeCommandLine();
    run.fullscreen = settings_.fullscreen;
    run.scale = settings_.scale;
    run.vsync = settings_.vsync;
    run.seed = options_.seed;
    gate_.SetBindings(settings_.bindings);
    gate_.SetPauseOnFocusLoss(settings_.pauseOnFocusLoss);
    if (options_.playback != nullptr) {
        return true; // a playback records nothing
    }
    return StartRunFile(problem);
}

void PlayerShell::TakeCommandLine() {
    if (options_.scale >= 0) {
        settings_.scale = options_.scale;
    }
    if (options_.fullscreen >= 0) {
        settings_.fullscreen = options_.fullscreen != 0;
    }
    // For this run only: never saved as the player's choice.
    settingsFile_.Unchanged(settings_);
}

bool PlayerShell::StartRunFile(std::string& problem) {
    namespace fs = std::filesystem;
    ++runFiles_;
    // Kept in memory too, file or not: a run that makes a best time is kept beside the records.
    runWriter_ = InputScriptWriter{};
    runText_ = InputScriptWriter::Header(options_.version, options_.seed);
    practiceRun_ = practice_;
    if (practice_) {
        runText_ += InputScriptWriter::PracticeHeader();
    }
    framesSinceFlush_ = 0;
    playBegan_ = false;
    std::string path = NumberedPath(options_.recordPath, runFiles_);
    std::string runs;
    if (path.empty()) {
        if (options_.dataHome.empty()) {
            return true; // nowhere to keep it
        }
        runs = options_.dataHome + "/runs";
        std::error_code ec;
        fs::create_directories(runs, ec);
        path =
            runs + "/" +
            shell::StampedName("run-", std::time(nullptr), ".txt", [&runs](const std::string& n) {
                std::error_code e;
                return fs::exists(runs + "/" + n, e);
            });
    }
    run_ = std::fopen(path.c_str(), "wb");
    if (run_ == nullptr) {
        const std::string why = std::strerror(errno);
        if (!options_.recordPath.empty()) {
            problem = "cannot record the run to " + path + ": " + why;
            return false;
        }
        LogWarning("cannot keep the run in %s: %s", path.c_str(), why.c_str());
        return true;
    }
    runPath_ = path;
    runInRuns_ = !runs.empty();
#ifndef __EMSCRIPTEN__
    // The page never ends that way (and its C library has no quick exit).
    static const int heardOnQuickExit = std::at_quick_exit(FinishRunOnQuickExit);
    static_cast<void>(heardOnQuickExit);
#endif
    gRunFileOpen = this;
    WriteRun(runText_, true);
    return true;
}

void PlayerShell::FinishRunOnQuickExit() {
    // Called on the thread that ends the game, at a moment the shell is not writing: the display
    // host ends it from inside its own calls, between the shell's.
    if (gRunFileOpen != nullptr) {
        gRunFileOpen->FinishRunFile();
    }
}

void PlayerShell::WriteRun(const std::string& text, bool flush) {
    if (run_ == nullptr) {
        return;
    }
    errno = 0;
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), run_) != text.size()) ||
        (flush && std::fflush(run_) != 0)) {
        const int cause = errno;
        std::fclose(run_);
        run_ = nullptr;
        RunNotWritten(cause);
    }
}

void PlayerShell::RunNotWritten(int cause, const std::string& problem) {
    const std::string why = !problem.empty() ? problem
                            : cause != 0     ? std::strerror(cause)
                                             : "write error";
    if (options_.recordPath.empty()) {
        // The runs folder is a convenience: one warning, and the game goes on.
        LogWarning("cannot keep the run in %s: %s", runPath_.c_str(), why.c_str());
        return;
    }
    recordFailed_ = true;
    LogWarning("cannot record the run to %s: %s", runPath_.c_str(), why.c_str());
    Note("Cannot record the run: " + why);
}

void PlayerShell::FinishRunFile() {
    if (gRunFileOpen == this) {
        gRunFileOpen = nullptr;
    }
    if (run_ == nullptr) {
        return;
    }
    WriteRun(runWriter_.Finish(), true);
    if (run_ != nullptr) {
        std::FILE* run = run_;
        run_ = nullptr;
        if (std::fclose(run) != 0) {
            RunNotWritten(errno);
        }
    }
    if (runInRuns_ && !playBegan_) {
        // Starts that never left the title would push real runs out of the last five.
        std::error_code ec;
        std::filesystem::remove(runPath_, ec);
        runPath_.clear();
    }
}

void PlayerShell::Restart() {
    FinishRunFile();
    if (!options_.keepSeed) {
        options_.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    seenCounts_ = InputCounts{};
    tally_.Reset();
    ghost_.Stop();
    lastPhase_ = GamePhase::Title;
    finishedRun_ = false;
    newBest_ = false;
    std::string problem;
    if (!StartRunFile(problem)) {
        LogWarning("%s", problem.c_str());
    }
    if (wasPaused_) {
        PauseSounds(false);
        wasPaused_ = false;
    }
    // The key that chose Yes is not a press in the new run until it is let go.
    maskPending_ = true;
}

void PlayerShell::Started() {
    if (!settingsFound_ && !options_.configFolder.empty()) {
        // A first start: the largest whole scale whose window fits the screen, written down at
        // once.
        int width = 0;
        int height = 0;
        GetWindowRoom(&width, &height);
        settingsFile_.Unchanged(shell::Settings{});
        settings_ = shell::FirstStartSettings(width, height);
        SaveSettingsFile();
        TakeCommandLine();
        SetWindowScale(settings_.scale);
    }
    font_ = MakeFont(assets::kFontFamily, 24, 1, 3, -1, 0);
    smallFont_ = MakeFont(assets::kFontFamily, 18, 1, 3, -1, 0);
    fullscreenSeen_ = IsFullscreen();
    feedback_.Start();
    ApplySettings(settings_, false, true);
}

void PlayerShell::ApplySettings(const shell::Settings& next, bool save, bool force) {
    const shell::Settings before = settings_;
    settings_ = next;
    if (force || next.mute != before.mute || next.musicVolume != before.musicVolume) {
        SetSoundVolume(next.mute ? 0 : next.musicVolume * 100 / shell::kMaxMusicVolume);
        SetWindowTitle(next.mute ? "Velkaronde (muted)" : "Velkaronde");
    }
    if (force || next.mute != before.mute || next.effectsVolume != before.effectsVolume) {
        feedback_.ApplyVolume(next);
    }
    if (next.fullscreen != IsFullscreen()) {
        SetWindowed(!next.fullscreen);
    }
    fullscreenSeen_ = IsFullscreen(); // a host that cannot go full screen changes nothing
    if (!force && next.scale != before.scale) {
        SetWindowScale(next.scale);
    }
    if (!force && next.vsync != before.vsync) {
        Note("Vsync changes at the next start");
    }
    gate_.SetPauseOnFocusLoss(next.pauseOnFocusLoss);
    gate_.SetBindings(next.bindings);
    if (settingsMenu_ != nullptr) {
        // What M or F11 changed shows in the menu, and its next change starts from there.
        settingsMenu_->Follow(settings_);
    }
    if (save) {
        SaveSettingsFile();
    }
}

void PlayerShell::SaveSettingsFile() {
    if (options_.configFolder.empty()) {
        return;
    }
    std::string error;
    const std::string path = shell::SettingsPath(options_.configFolder);
    if (!settingsFile_.Save(settings_, &error)) {
        LogWarning("cannot save the settings in %s: %s", path.c_str(), error.c_str());
    }
}

void PlayerShell::Note(const std::string& text) {
    note_ = text;
    noteFrames_ = kNoteFrames;
}

void PlayerShell::TakeScreenshot() {
    namespace fs = std::filesystem;
    screenshotPending_ = false;
    std::string folder = options_.picturesFolder;
    if (folder.empty()) {
        if (options_.dataHome.empty()) {
            Note("No folder for screenshots");
            return;
        }
        folder = options_.dataHome + "/screenshots";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = shell::StampedName("velkaronde-", std::time(nullptr), ".png",
                                                [&folder](const std::string& n) {
                                                    std::error_code e;
                                                    return fs::exists(folder + "/" + n, e);
                                                });
    const std::string path = folder + "/" + name;
    Note(SaveDrawnFrame(path.c_str()) == 0 ? "Saved to " + ShortFolder(folder) + "/" + name
                                           : "Could not save the screenshot in " + folder);
}

FrameFeature::Verdict PlayerShell::Begin(int /*frame*/, GameSession& session) {
    lastKeys_ = keys_;
    lastPad_ = pad_;
    ReadKeyboard(keys_.data());
    pad_ = ReadPadButtons();
    if (firstBegin_) {
        // What is down as the game starts (the Enter that started it) is not a press.
        firstBegin_ = false;
        lastKeys_ = keys_;
        lastPad_ = pad_;
    }
    const bool focused = HasFocus();
    const auto pressed = [this](int code) {
        const auto at = static_cast<std::size_t>(code);
        return keys_[at] != 0 && lastKeys_[at] == 0;
    };
    const int padPressed = pad_ & ~lastPad_;
    const bool prompting = settingsMenu_ != nullptr && settingsMenu_->Waiting();

    if (pressed(shell::kKeyF12)) {
        screenshotPending_ = true; // once this frame is drawn, before the notes go over it
    }
    if (pressed(shell::kKeyM) && !prompting) {
        shell::Settings next = settings_;
        next.mute = !next.mute;
        ApplySettings(next, true);
        Note(next.mute ? "Music muted" : "Music on");
    }
    // F11 and Alt+Enter are the window's own; the shell only remembers what they did.
    const bool fullscreen = IsFullscreen();
    if (fullscreen != fullscreenSeen_) {
        fullscreenSeen_ = fullscreen;
        if (fullscreen != settings_.fullscreen) {
            shell::Settings next = settings_;
            next.fullscreen = fullscreen;
            ApplySettings(next, true);
        }
    }
    if (options_.playback != nullptr) {
        return BeginPlayback(pressed, padPressed);
    }
    if (settingsMenu_ != nullptr) {
        return SettingsMenuFrame(pressed, padPressed, focused);
    }
    return GateFrame(session, pressed, padPressed, focused);
}

FrameFeature::Verdict PlayerShell::SettingsMenuFrame(const std::function<bool(int)>& pressed,
                                                     int padPressed, bool focused) {
    Verdict verdict;
    verdict.runGame = false;
    gate_.Watch(keys_.data(), MenuPad(pad_), focused);
    settingsMenu_->Tick();
    shell::SettingsMenu::Result result;
    const auto take = [&result](const shell::SettingsMenu::Result& r) {
        result.changed = result.changed || r.changed;
        result.close = result.close || r.close;
    };
    for (int code = 0; code < 256 && !result.close; ++code) {
        if (!pressed(code)) {
            continue;
        }
        shell::MenuInput input{};
        if (settingsMenu_->Waiting()) {
            take(settingsMenu_->PressKey(code));
        } else if (shell::MenuInputFromKey(code, settings_.bindings, &input)) {
            take(settingsMenu_->Press(input));
        }
    }
    for (int b = 0; b < shell::kPadButtonCount && !result.close; ++b) {
        const auto button = static_cast<shell::PadButton>(b);
        if ((padPressed & PadBit(button)) != 0 && settingsMenu_->Waiting()) {
            take(settingsMenu_->PressButton(button));
        }
    }
    if ((padPressed & kPadStart) != 0 && settingsMenu_->Waiting()) {
        take(settingsMenu_->CancelPrompt());
    }
    if ((padPressed & kPadBack) != 0 && settingsMenu_->Waiting()) {
        take(settingsMenu_->ClearSlot());
    }
    if (!settingsMenu_->Waiting()) {
        const int menuPressed = MenuPad(pad_) & ~MenuPad(lastPad_);
        for (int bit = 1; bit <= kGameStart && !result.close; bit <<= 1) {
            shell::MenuInput input{};
            if ((menuPressed & bit) != 0 && shell::MenuInputFromPadBit(bit, &input)) {
                take(settingsMenu_->Press(input));
            }
        }
    }
    if (result.changed) {
        ApplySettings(settingsMenu_->Current(), true);
    }
    if (result.close) {
        settingsMenu_.reset();
    }
    return verdict;
}

FrameFeature::Verdict PlayerShell::GateFrame(GameSession& session,
                                             const std::function<bool(int)>& pressed,
                                             int padPressed, bool focused) {
    Verdict verdict;
    if (WasHidden()) {
        gate_.PauseNow(); // the page comes back paused, its menu up
    }
    const shell::PauseGate::Frame frame = gate_.Step(keys_.data(), MenuPad(pad_), focused);
    if (frame.quit && options_.quitToTitle) {
        // A fresh menu, told what is down now, so the Yes that quit is no press anywhere.
        gate_ = shell::PauseGate(settings_.pauseOnFocusLoss);
        gate_.SetBindings(settings_.bindings);
        OfferPracticeMaps();
        gate_.Watch(keys_.data(), MenuPad(pad_), focused);
        PauseSounds(false);
        wasPaused_ = false;
        maskPending_ = true;
        session.BackToTitle();
        return verdict;
    }
    if (frame.quit) {
        verdict.quit = true;
        return verdict;
    }
    if (frame.restart) {
        Restart();
        // As a new start: nothing of the last run's sounds or key counts carries over.
        session.Restart(options_.seed);
        return verdict;
    }
    verdict.runGame = frame.runGame;
    if (frame.togglePractice) {
        SetPractice(!practice_);
    }
    if (frame.loadMap >= 0) {
        mapLoadWanted_ = frame.loadMap;
    }
    if (frame.runGame) {
        TakeStateKeys(pressed, padPressed);
    }
    if (!frame.runGame && !wasPaused_) {
        // The game's last frame, shown under the menu: kept already when notes went over it.
        if (!keptClean_) {
            KeepFrame();
        }
        pausedLook_.clear();
        PauseSounds(true);
        feedback_.MenuSound(feedback::Effect::Pause);
        wasPaused_ = true;
    }
    if (frame.openSettings) {
        int width = 0;
        int height = 0;
        GetWindowRoom(&width, &height);
        settingsMenu_ = std::make_unique<shell::SettingsMenu>(
            settings_, shell::LargestWindowScale(width, height), options_.hiddenRows);
    }
    if (frame.resumed) {
        PauseSounds(false);
        wasPaused_ = false;
        maskPending_ = true;
    }
    return verdict;
}

void PlayerShell::TakeStateKeys(const std::function<bool(int)>& pressed, int padPressed) {
    const auto padFor = [this, padPressed](shell::PadAction action) {
        for (int button : settings_.bindings.Buttons(action)) {
            if ((padPressed & PadBit(static_cast<shell::PadButton>(button))) != 0) {
                return true;
            }
        }
        return false;
    };
    const bool save = pressed(shell::kKeyF5) || padFor(shell::PadAction::SaveState);
    const bool load = pressed(shell::kKeyF8) || padFor(shell::PadAction::LoadState);
    if ((save || load) && !practice_) {
        Note("Practice is off: the pause menu turns it on");
    } else if ((save || load) && lastPhase_ != GamePhase::Play) {
        Note("States are saved and loaded in play");
    } else {
        saveWanted_ = saveWanted_ || save;
        loadWanted_ = loadWanted_ || load;
    }
}

FrameFeature::Verdict PlayerShell::BeginPlayback(const std::function<bool(int)>& pressed,
                                                 int padPressed) {
    // Only Esc (or the pad's Start or Back) stops it, and so does its end.
    Verdict verdict;
    verdict.quit = pressed(shell::kKeyEscape) || (padPressed & (kPadStart | kPadBack)) != 0 ||
                   playbackFrame_ >= options_.playback->FrameCount();
    return verdict;
}

PlayerShell::PracticeSlot PlayerShell::SaveSlot(const GameSession& session, int number) const {
    return PracticeSlot{number, session.State(), tally_, ghost_.Save()};
}

void PlayerShell::LoadSlot(GameSession& session, const PracticeSlot& slot) {
    session.ReplaceState(slot.game); // its music where its clock has it

    tally_ = slot.tally;
    ghost_.Restore(slot.ghost);
    feedback_.Forget();
    // As after a pause: what is down now was not down in the state loaded, so it is no press
    // until it is let go; what the state held down goes on counting if it still is.
    seenCounts_ = session.State().input;
    maskPending_ = true;
    lastPhase_ = session.State().phase;
}

std::vector<PlayerShell::PracticeSlot>::iterator
PlayerShell::FindSlot(std::vector<PracticeSlot>& slots, int number) {
    return std::find_if(slots.begin(), slots.end(),
                        [number](const PracticeSlot& s) { return s.number == number; });
}

void PlayerShell::BeforeTick(int /*frame*/, GameSession& session) {
    if (mapSaveWanted_ >= 0) {
        PracticeSlot slot = SaveSlot(session, mapSaveWanted_);
        const auto at = FindSlot(mapSlots_, mapSaveWanted_);
        if (at != mapSlots_.end()) {
            *at = std::move(slot);
        } else {
            mapSlots_.push_back(std::move(slot));
        }
        mapSaveWanted_ = -1;
        OfferPracticeMaps();
    }
    if (saveWanted_) {
        saveWanted_ = false;
        slotNumber_ = slotNumber_ % kStateSlots + 1;
        PracticeSlot slot = SaveSlot(session, slotNumber_);
        const auto at = FindSlot(slots_, slotNumber_);
        if (at != slots_.end()) {
            slots_.erase(at); // the oldest: the numbers go round
        }
        slots_.push_back(std::move(slot));
        Note("State " + std::to_string(slotNumber_) + " saved: F8 loads it");
    }
    if (loadWanted_) {
        loadWanted_ = false;
        if (slots_.empty()) {
            Note("No state saved yet: F5 saves one");
        } else {
            LoadSlot(session, slots_.back());
            Note("State " + std::to_string(slots_.back().number) + " loaded");
        }
    }
    if (mapLoadWanted_ >= 0) {
        const int map = mapLoadWanted_;
        mapLoadWanted_ = -1;
        const auto at = FindSlot(mapSlots_, map);
        if (at != mapSlots_.end()) {
            LoadSlot(session, *at);
            Note("Map " + std::to_string(map) + " from its start");
        }
    }
}

std::vector<int> PlayerShell::PracticeMaps() const {
    std::vector<int> maps;
    for (const PracticeSlot& slot : mapSlots_) {
        maps.push_back(slot.number);
    }
    return maps;
}

void PlayerShell::OfferPracticeMaps() {
    gate_.SetPractice(practice_, PracticeMaps());
}

void PlayerShell::SetPractice(bool on) {
    practice_ = on;
    if (on) {
        MarkPracticeRun();
    }
    OfferPracticeMaps();
    Note(on ? "Practice on: F5 saves a state, F8 loads it; this run is no best time"
            : "Practice off");
}

void PlayerShell::MarkPracticeRun() {
    if (practiceRun_ || options_.playback != nullptr) {
        return;
    }
    practiceRun_ = true;
    // The mark goes under the run's first line, so the file is written again from its start.
    const std::size_t firstLine = runText_.find('\n');
    runText_.insert(firstLine == std::string::npos ? runText_.size() : firstLine + 1,
                    InputScriptWriter::PracticeHeader());
    if (run_ == nullptr) {
        return;
    }
    // Never truncated in place: the marked run is written beside the file and renamed over it, so
    // whenever the game is stopped the file holds the whole run, marked or not yet; then it goes
    // on from the new file's end. Should the new file not take the old one's place, the run
    // stays as it was up to here and is written no further.
    WriteRun("", true);
    if (run_ == nullptr) {
        return;
    }
    struct stat st {};
    if (fstat(fileno(run_), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A pipe or a device (--record /dev/stdout): what was sent cannot be taken back.
        LogWarning("the run going to %s is not marked as practice: not a regular file",
                   runPath_.c_str());
        return;
    }
    // A link (--record through one) keeps pointing at the run: the file it names is replaced.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(runPath_, ec);
    std::string error;
    const bool marked = shell::WriteFileAtomically(ec ? runPath_ : real.string(), runText_, &error,
                                                   options_.renameRunFile);
    std::fclose(run_);
    run_ = nullptr;
    if (!marked) {
        RunNotWritten(0, error);
        return;
    }
    run_ = std::fopen(runPath_.c_str(), "ab");
    if (run_ == nullptr) {
        RunNotWritten(errno);
    }
}

void PlayerShell::LoadGhost() {
    ghost_.Clear();
    ghostLoaded_ = true;
    if (options_.configFolder.empty() || !records_.hasBest || !settings_.ghost) {
        return;
    }
    const std::string path =
        shell::BestRunPath(shell::RecordsPath(options_.configFolder), records_);
    if (path.empty()) {
        return;
    }
    std::string text;
    std::string problem;
    if (!ReadScriptFile(path, text, problem) || !ghost_.Load(text, options_.version, problem)) {
        LogWarning("no ghost from the best run %s: %s", path.c_str(), problem.c_str());
    }
}

void PlayerShell::FollowGhost(const FrameSnapshot& snapshot, const CGameMain& game) {
    if (options_.playback != nullptr) {
        return;
    }
    // Switched off, the ghost is let go; switched on, it is read again (at the start, too).
    if (!settings_.ghost && ghostLoaded_) {
        ghost_.Clear();
        ghostLoaded_ = false;
    } else if (settings_.ghost && !ghostLoaded_) {
        LoadGhost();
    }
    if (!ghost_.Loaded()) {
        return;
    }
    if (tally_.JustBegan()) {
        ghost_.Start();
    } else if (snapshot.phase == GamePhase::Title || snapshot.phase == GamePhase::Ending) {
        ghost_.Stop();
    } else {
        ghost_.Step();
    }
    ghost_.Work(game, std::chrono::steady_clock::now() + options_.ghostSlice,
                options_.ghostFramesPerFrame);
}

void PlayerShell::DrawGhost(const FrameSnapshot& now) {
    if (!settings_.ghost || !ghost_.Showing() || !tally_.InPlay()) {
        return;
    }
    const FrameSnapshot& ghost = ghost_.Snapshot();
    if (ghost.objects.empty()) {
        return;
    }
    const ObjectSnapshot& hero = ghost.objects.front();
    const bool onField = ghost.phase == GamePhase::Play;
    if (onField && ghost.mapNumber == now.mapNumber) {
        if (hero.hp > 0 && hero.image.Valid()) {
            DrawImageFaded(ScreenPosition(hero.x - static_cast<float>(now.scrollX)),
                           ScreenPosition(hero.y), 1.0, hero.image, false, kGhostAlpha);
        }
        return;
    }
    // Elsewhere: a marker at the bottom edge, on the side the ghost is on (ahead on a map the
    // player has not reached yet, else behind).
    std::string text;
    bool ahead = true;
    if (ghost.phase == GamePhase::VictoryPause || ghost.phase == GamePhase::Ending) {
        text = "Ghost finished";
    } else if (onField) {
        ahead = shell::FindSplit(tally_.Splits(), ghost.mapNumber) == nullptr;
        text = ahead ? "Ghost: map " + std::to_string(ghost.mapNumber) + " >"
                     : "< Ghost: map " + std::to_string(ghost.mapNumber);
    } else {
        return; // its attempt ended without the boss falling
    }
    const int width = TextWidth(smallFont_, text.c_str());
    const int x = ahead ? kScreenWidth - 12 - width : 12;
    DrawShade(x - 6, 450, x + width + 6, 474, 0, 170);
    DrawFormattedText(x, 452, kGhostColor, smallFont_, "%s", text.c_str());
}

bool PlayerShell::GameInput(InputFrame& input) {
    input = PlayerInput();
    return true;
}

InputFrame PlayerShell::PlayerInput() {
    if (options_.playback != nullptr) {
        unsigned char keys[256];
        int pad = 0;
        options_.playback->StateAt(playbackFrame_++, keys, pad);
        return InputFrameFromState(keys, pad);
    }
    InputFrame game;
    for (int action = 0; action < shell::kActionCount; ++action) {
        for (int code : settings_.bindings.keys[static_cast<std::size_t>(action)]) {
            if (code >= 0 && code < 256 && keys_[static_cast<std::size_t>(code)] != 0) {
                game.SetKey(kGameButtons[action]);
            }
        }
    }
    // Up and down are the arrows' and the pad's, whatever else is bound.
    game.SetKey(Button::Up, keys_[shell::kKeyUp] != 0);
    game.SetKey(Button::Down, keys_[shell::kKeyDown] != 0);
    for (const Button direction : {Button::Left, Button::Up, Button::Right, Button::Down}) {
        game.SetPad(direction, (pad_ & ButtonPadBit(direction)) != 0);
    }
    for (int button : settings_.bindings.Buttons(shell::PadAction::Jump)) {
        if ((pad_ & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            game.SetPad(Button::Jump);
        }
    }
    for (int button : settings_.bindings.Buttons(shell::PadAction::Shoot)) {
        if ((pad_ & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            game.SetPad(Button::Shoot);
        }
    }

    // Back from a pause: what is down now but was not in the game's last frame was pressed
    // during the pause (the Z that chose Resume); the game does not see it until it is let go,
    // so nothing counts as a new press. What was held through goes on counting.
    if (maskPending_) {
        maskPending_ = false;
        for (int b = 0; b < kButtonCount; ++b) {
            const auto button = static_cast<Button>(b);
            masked_.SetKey(button, game.Key(button) && seenCounts_.KeyOf(button) == 0);
            masked_.SetPad(button, game.Pad(button) && seenCounts_.PadOf(button) == 0);
        }
    }
    masked_.keys &= game.keys;
    masked_.pad &= game.pad;
    game.keys &= ~masked_.keys;
    game.pad &= ~masked_.pad;

    const bool flush = ++framesSinceFlush_ >= kFlushFrames;
    if (flush) {
        framesSinceFlush_ = 0;
    }
    unsigned char keys[256];
    int pad = 0;
    InputFrameToState(game, keys, pad);
    const std::string lines = runWriter_.Add(keys, pad);
    runText_ += lines;
    WriteRun(lines, flush);
    return game;
}

void PlayerShell::AfterGame(int /*frame*/, const GameSession& session) {
    const FrameSnapshot& snapshot = session.Snapshot();
    seenCounts_ = snapshot.input;
    const GamePhase phase = snapshot.phase;
    const bool playing = options_.playback == nullptr;
    const int mapBefore = tally_.CurrentMap();
    const bool fell = tally_.Take(snapshot);
    lastPhase_ = snapshot.phase;
    if (tally_.JustBegan()) {
        finishedRun_ = false;
        newBest_ = false;
        compareSplits_ = records_.bestSplits;
        compareSegments_ = records_.bestSegments;
    }
    if (practice_ && playing && tally_.InPlay() &&
        (tally_.JustBegan() || tally_.CurrentMap() != mapBefore)) {
        mapSaveWanted_ = tally_.CurrentMap(); // before the next frame runs
    }
    FollowGhost(snapshot, session.Game());
    if (phase == GamePhase::Play && !playBegan_ && run_ != nullptr) {
        // The run is worth keeping now.
        playBegan_ = true;
        if (runInRuns_) {
            PruneRuns();
        }
    }
    if (playing && fell && !practiceRun_) {
        KeepFinishedRun();
    }

    if (ghostWanted_ && !tally_.InPlay() && phase != GamePhase::VictoryPause) {
        ghostWanted_ = false;
        LoadGhost();
    }
    feedback_.AfterGame(snapshot, session.Events(), settings_);
    DrawGhost(snapshot);
    DrawRunNotes(phase, session.ShowingLogo());
    if (!playing && playbackFrame_ <= kTagFrames) {
        DrawShade(8, 452, 248, 476, 0, 170);
        DrawFormattedText(14, 454, kWhite, smallFont_, "Recorded run: Esc stops");
    }
    if (screenshotPending_) {
        TakeScreenshot();
    }
    // A pause opened in the next frame shows this picture; with notes about to go over it, it
    // is kept now, without them.
    keptClean_ = NotesShowing();
    if (keptClean_) {
        KeepDrawnFrame();
    }
    DrawNotes();
}

void PlayerShell::PruneRuns() {
    // The oldest beyond the last five go, never this one (older by its name than others only
    // when the clock was set back since they were made).
    const std::string runs = options_.dataHome + "/runs";
    std::vector<std::string> old = shell::OldestBeyond(runs, "run-", ".txt", kKeptRuns - 1);
    const auto self =
        std::find(old.begin(), old.end(), std::filesystem::path(runPath_).filename().string());
    if (self != old.end()) {
        old.erase(self); // this one and the four newest stay
    } else if (!old.empty()) {
        old.pop_back(); // this one is among the five newest
    }
    for (const std::string& name : old) {
        std::error_code ec;
        std::filesystem::remove(runs + "/" + name, ec);
    }
}

void PlayerShell::KeepFinishedRun() {
    finishedRun_ = true;
    newBest_ = shell::RecordFinish(records_, tally_.TimeLeft(), tally_.Maps(), tally_.Splits());
    const bool gold = shell::RecordSegments(records_, tally_.Splits());
    if ((newBest_ || gold) && !options_.configFolder.empty()) {
        std::string error;
        const std::string path = shell::RecordsPath(options_.configFolder);
        shell::Records kept;
        if (!shell::SaveBestRecords(path, records_, newBest_ ? RunTextSoFar() : "", &kept,
                                    &error)) {
            LogWarning("cannot save the best time in %s: %s", path.c_str(), error.c_str());
        } else {
            // Another game may have kept a better run in the meantime.
            newBest_ = newBest_ && kept.bestTimeLeft == records_.bestTimeLeft &&
                       kept.bestMaps == records_.bestMaps && kept.bestSplits == records_.bestSplits;
            records_ = kept;
            // The next run races this one (the ghost goes on to the end of this one).
            ghostWanted_ = newBest_;
        }
    }
}

void PlayerShell::DrawRunNotes(GamePhase phase, bool logo) {
    if (settings_.overlays) {
        // Beside the hero the title and the ending show on the left, on a panel of their own.
        if (phase == GamePhase::Title && !logo) {
            feedback_.DrawTitle(settings_);
            if (records_.hasBest) {
                DrawBestNotes(400, 384, {{BestLine(records_), kWhite}});
            }
        }
        if (phase == GamePhase::Ending && practiceRun_ && tally_.Finished()) {
            DrawBestNotes(
                400, 380,
                {{"This run: " + shell::FormatTimeLeft(tally_.TimeLeft()) + " left", kWhite},
                 {"Practice: no best time", kDim}});
        }
        if (phase == GamePhase::Ending && finishedRun_) {
            DrawBestNotes(
                400, 380,
                {{"This run: " + shell::FormatTimeLeft(tally_.TimeLeft()) + " left", kWhite},
                 {newBest_ ? "A new best time!" : BestLine(records_),
                  newBest_ ? kChosen : kWhite}});
        }
    }
    splitsLines_.clear();
    if (settings_.splits != shell::SplitsPanel::Off) {
        if (tally_.InPlay() || phase == GamePhase::VictoryPause) {
            DrawSplitsPanel();
        } else if (phase == GamePhase::Ending && tally_.Finished()) {
            DrawSplitsTable();
        }
    }
}

void PlayerShell::DrawPaused() {
    // The picture under the notes is drawn anew only when the menu changes; in between the kept
    // one is shown as it is, and while nothing at all changes the window keeps what it shows.
    const std::string look = PausedLook();
    const bool notes = NotesShowing();
    const bool lost = FrameLost();
    if (look == pausedLook_ && HasKeptFrame(1) && !lost && !screenshotPending_ && !notes &&
        !notesDrawn_) {
        if (noteFrames_ > 0) {
            --noteFrames_;
        }
        HoldFrame();
        return;
    }
    notesDrawn_ = notes;
    if (look != pausedLook_ || !HasKeptFrame(1)) {
        DrawKeptFrame();
        DrawShade(0, 0, kScreenWidth, kScreenHeight, 0, 150);
        if (settingsMenu_ != nullptr) {
            DrawSettingsMenu();
        } else {
            DrawPauseMenu();
        }
        KeepDrawnFrame(1);
        pausedLook_ = look;
    } else {
        DrawKeptFrame(1);
    }
    if (screenshotPending_) {
        TakeScreenshot();
    }
    DrawNotes();
}

std::string PlayerShell::PausedLook() const {
    std::string look;
    if (settingsMenu_ != nullptr) {
        look = "settings\n" + std::to_string(static_cast<int>(settingsMenu_->CurrentRow())) + " " +
               std::to_string(settingsMenu_->Column()) + "\n" + settingsMenu_->Message();
        for (const auto& line : settingsMenu_->Lines()) {
            look += "\n" + line.first + "=" + line.second;
        }
    } else {
        const shell::PauseMenu& menu = gate_.Menu();
        look = "pause\n" + menu.Title() + "\n" + std::to_string(menu.Cursor());
        for (const std::string& item : menu.Items()) {
            look += "\n" + item;
        }
        look += "\n" + shell::MenuHint(settings_.bindings);
    }
    return look;
}

void PlayerShell::End() {
    FinishRunFile();
    if (wasPaused_) {
        PauseSounds(false);
        wasPaused_ = false;
    }
}

void PlayerShell::DrawPanel(int x1, int y1, int x2, int y2) {
    DrawRect(x1 - 2, y1 - 2, x2 + 2, y2 + 2, kFrame, true);
    DrawShade(x1, y1, x2, y2, kPanel, 235);
}

void PlayerShell::DrawCentred(int y, std::uint32_t color, const std::string& text) {
    const int width = TextWidth(font_, text.c_str());
    DrawFormattedText((kScreenWidth - width) / 2, y, color, font_, "%s", text.c_str());
}

void PlayerShell::DrawBestNotes(int centreX, int top,
                                const std::vector<std::pair<std::string, Color>>& lines) {
    constexpr int kLineHeight = 28;
    int widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, TextWidth(font_, line.first.c_str()));
    }
    const int height = kLineHeight * static_cast<int>(lines.size());
    DrawPanel(centreX - widest / 2 - 12, top - 4, centreX + widest / 2 + 12, top + height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(font_, lines[i].first.c_str());
        DrawFormattedText(centreX - width / 2, top + kLineHeight * static_cast<int>(i),
                          lines[i].second, font_, "%s", lines[i].first.c_str());
    }
}

void PlayerShell::DrawWrapped(int top, int maxWidth, std::uint32_t color, const std::string& text,
                              bool shaded) {
    const std::vector<std::string> lines = shell::WrapText(
        text, maxWidth, [this](const std::string& t) { return TextWidth(smallFont_, t.c_str()); });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(smallFont_, lines[i].c_str());
        if (shaded) {
            const int x = (kScreenWidth - width) / 2;
            const int y = top + 20 * static_cast<int>(i);
            DrawShade(x - 8, y - 2, x + width + 8, y + 22, 0, 200);
        }
        DrawFormattedText((kScreenWidth - width) / 2, top + 20 * static_cast<int>(i), color,
                          smallFont_, "%s", lines[i].c_str());
    }
}

void PlayerShell::DrawPauseMenu() {
    const shell::PauseMenu& menu = gate_.Menu();
    const std::vector<std::string> items = menu.Items();
    const int lineHeight = 34;
    // A long list (the map select) goes in columns.
    const int count = static_cast<int>(items.size());
    const int columns = count > kMapsPerColumn ? (count + kMapsPerColumn - 1) / kMapsPerColumn : 1;
    const int rows = (count + columns - 1) / columns;
    constexpr int kColumnWidth = 140;
    const int height = 70 + lineHeight * rows;
    const int top = (kScreenHeight - height) / 2;
    const int halfWidth = std::max(140, columns * kColumnWidth / 2 + 10);
    DrawPanel(kScreenWidth / 2 - halfWidth, top, kScreenWidth / 2 + halfWidth, top + height);
    DrawCentred(top + 14, kDim, menu.Title());
    for (int i = 0; i < count; ++i) {
        const bool chosen = i == menu.Cursor();
        const std::string& item = items[static_cast<std::size_t>(i)];
        const std::string text = chosen ? "> " + item + " <" : item;
        const int y = top + 56 + lineHeight * (i % rows);
        const Color color = chosen ? kChosen : kWhite;
        if (columns == 1) {
            DrawCentred(y, color, text);
        } else {
            const int centre = kScreenWidth / 2 - columns * kColumnWidth / 2 +
                               kColumnWidth * (i / rows) + kColumnWidth / 2;
            DrawFormattedText(centre - TextWidth(font_, text.c_str()) / 2, y, color, font_, "%s",
                              text.c_str());
        }
    }
    DrawWrapped(top + height + 14, 560, kWhite, shell::MenuHint(settings_.bindings), true);
}

void PlayerShell::DrawSettingsMenu() {
    const shell::SettingsMenu& menu = *settingsMenu_;
    const auto lines = menu.Lines();
    const int count = static_cast<int>(lines.size());
    const int shown = std::min(count, kSettingsRowsShown);
    const bool scrolled = shown < count;
    const int lineHeight = std::min(24, (scrolled ? 300 : 340) / std::max(1, shown));
    const int top = 22;
    DrawPanel(40, top, 600, kScreenHeight - 22);
    DrawCentred(top + 8, kDim, "Settings");
    const int current = menu.CurrentLine();
    // More rows than the panel holds: the ones around the cursor, and where the others are.
    const int first = std::clamp(current - shown / 2, 0, count - shown);
    const auto mark = [this](int y, const char* text) {
        DrawFormattedText(576 - TextWidth(smallFont_, text), y, kDim, smallFont_, "%s", text);
    };
    if (first > 0) {
        mark(top + 12, "more above");
    }
    if (first + shown < count) {
        mark(top + 46 + lineHeight * shown, "more below");
    }
    for (int line = first; line < first + shown; ++line) {
        const auto i = static_cast<std::size_t>(line);
        const int y = top + 46 + lineHeight * (line - first);
        const bool chosen = line == current;
        const Color color = chosen ? kChosen : kWhite;
        DrawFormattedText(64, y, color, smallFont_, "%s%s", chosen ? "> " : "  ",
                          lines[i].first.c_str());
        std::string value = lines[i].second;
        if (chosen && menu.BindingRow()) {
            value += menu.Column() == 0 ? "  [1st]" : "  [2nd]";
        }
        const int width = TextWidth(smallFont_, value.c_str());
        DrawFormattedText(576 - width, y, color, smallFont_, "%s", value.c_str());
    }
    const std::string& message = menu.Message();
    const std::string help =
        !message.empty() ? message
                         : shell::MenuHint(settings_.bindings, "Up/Down pick, Left/Right change");
    DrawWrapped(kScreenHeight - 68, 520, kDim, help);
}

std::string PlayerShell::RunTextSoFar() const {
    InputScriptWriter writer = runWriter_; // the live one goes on with the run
    return runText_ + writer.Finish();
}

void PlayerShell::DrawSplitsPanel() {
    const std::vector<shell::SplitRow> rows =
        shell::CompareSplits(tally_.Splits(), compareSplits_, compareSegments_);
    if (rows.empty()) {
        return;
    }
    // Compact: the map the hero is on. Full: the route so far, the latest maps when it is long.
    const std::size_t current = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(),
                     [this](const shell::SplitRow& r) { return r.map == tally_.CurrentMap(); }) -
        rows.begin());
    std::size_t first = current;
    std::size_t last = current + 1;
    if (settings_.splits == shell::SplitsPanel::Full) {
        first = rows.size() > kSplitsShown ? rows.size() - kSplitsShown : 0;
        last = rows.size();
    }
    if (current >= rows.size()) {
        return;
    }
    std::vector<std::array<std::string, 3>> cells;
    std::array<int, 3> widths{};
    for (std::size_t i = first; i < last; ++i) {
        cells.push_back(SplitCells(rows[i]));
        for (std::size_t c = 0; c < 3; ++c) {
            widths[c] = std::max(widths[c], TextWidth(smallFont_, cells.back()[c].c_str()));
        }
    }
    constexpr int kGap = 12;
    constexpr int kRight = 628;
    constexpr int kTop = 52; // under the clock
    const int width = widths[0] + kGap + widths[1] + (widths[2] > 0 ? kGap + widths[2] : 0);
    const int height = kSplitsLineHeight * static_cast<int>(cells.size());
    DrawShade(kRight - width - 10, kTop - 4, kRight + 6, kTop + height + 2, 0, 170);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const shell::SplitRow& row = rows[first + i];
        const int y = kTop + kSplitsLineHeight * static_cast<int>(i);
        const bool here = first + i == current;
        const Color color = here ? kChosen : kWhite;
        // The map being played is not done yet: a gold is a map left behind.
        const bool gold = row.gold && !here;
        const auto& cell = cells[i];
        int x = kRight - width;
        DrawFormattedText(x, y, color, smallFont_, "%s", cell[0].c_str());
        x += widths[0] + kGap + widths[1];
        DrawFormattedText(x - TextWidth(smallFont_, cell[1].c_str()), y, gold ? kGold : color,
                          smallFont_, "%s", cell[1].c_str());
        if (!cell[2].empty()) {
            DrawFormattedText(kRight - TextWidth(smallFont_, cell[2].c_str()), y, DeltaColor(row),
                              smallFont_, "%s", cell[2].c_str());
        }
        splitsLines_.push_back(SplitLine(cell, gold));
    }
}

void PlayerShell::DrawSplitsTable() {
    // The whole route on the ending, right of the hero and above the best time, in two columns
    // when it is long; each under a heading, so the rows carry only the map's number.
    const std::vector<shell::SplitRow> rows =
        shell::CompareSplits(tally_.Splits(), compareSplits_, compareSegments_);
    if (rows.empty()) {
        return;
    }
    constexpr int kPerColumn = 8;
    constexpr int kGap = 10;
    constexpr int kTop = 192;
    constexpr int kLineHeight = 19;
    const std::array<std::string, 3> heading{"Map", "Time", "+/-"};
    std::array<int, 3> widths{};
    const auto widen = [&widths, this](const std::array<std::string, 3>& cells) {
        for (std::size_t c = 0; c < 3; ++c) {
            widths[c] = std::max(widths[c], TextWidth(smallFont_, cells[c].c_str()));
        }
    };
    widen(heading);
    std::vector<std::array<std::string, 3>> cells;
    for (const shell::SplitRow& row : rows) {
        std::array<std::string, 3> cell = SplitCells(row);
        splitsLines_.push_back(SplitLine(cell, row.gold));
        cell[0] = std::to_string(row.map);
        cells.push_back(cell);
        widen(cell);
    }
    const int columns = rows.size() > kPerColumn ? 2 : 1;
    const int perColumn = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const int columnWidth = widths[0] + kGap + widths[1] + kGap + widths[2];
    const int width = columns * columnWidth + (columns - 1) * 2 * kGap;
    const int left = kScreenWidth - 24 - width;
    DrawPanel(left - 10, kTop - 4, left + width + 10, kTop + kLineHeight * (perColumn + 1) + 2);
    // Right-aligned cells: the number, the time, the difference.
    const auto drawRow = [&](int x, int y, const std::array<std::string, 3>& cell, Color color,
                             Color timeColor, Color deltaColor) {
        int right = x + widths[0];
        for (std::size_t c = 0; c < 3; ++c) {
            const Color shown = c == 2 ? deltaColor : c == 1 ? timeColor : color;
            DrawFormattedText(right - TextWidth(smallFont_, cell[c].c_str()), y, shown, smallFont_,
                              "%s", cell[c].c_str());
            right += c + 1 < 3 ? kGap + widths[c + 1] : 0;
        }
    };
    for (int column = 0; column < columns; ++column) {
        drawRow(left + column * (columnWidth + 2 * kGap), kTop, heading, kDim, kDim, kDim);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn;
        drawRow(left + column * (columnWidth + 2 * kGap),
                kTop + kLineHeight * (1 + static_cast<int>(i) % perColumn), cells[i], kWhite,
                rows[i].gold ? kGold : kWhite, DeltaColor(rows[i]));
    }
}

bool PlayerShell::NotesShowing() const {
    return noteFrames_ > 0 && settings_.overlays && !note_.empty();
}

std::vector<std::string> PlayerShell::NoteLines() const {
    return shell::WrapText(note_, kNoteRight - kNoteLeft - 20, [this](const std::string& t) {
        return TextWidth(smallFont_, t.c_str());
    });
}

void PlayerShell::DrawNotes() {
    if (noteFrames_ <= 0) {
        return;
    }
    --noteFrames_;
    if (!settings_.overlays) {
        return;
    }
    // In the band between the life gauge and the clock, a line at a time.
    const std::vector<std::string> lines = NoteLines();
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, TextWidth(smallFont_, line.c_str()));
    }
    const int centre = (kNoteLeft + kNoteRight) / 2;
    const int height = kNoteLineHeight * static_cast<int>(lines.size());
    DrawShade(centre - widest / 2 - 10, 4, centre + (widest + 1) / 2 + 10, 10 + height, 0, 170);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(smallFont_, lines[i].c_str());
        DrawFormattedText(centre - width / 2, 7 + kNoteLineHeight * static_cast<int>(i), kWhite,
                          smallFont_, "%s", lines[i].c_str());
    }
}
