#include "app/PlayerShell.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/GameGlobals.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"
#include "shell/KeyNames.h"
#include "shell/UserFiles.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kNoteFrames = 150; // a note stays up two and a half seconds
constexpr int kFlushFrames = 60; // the run file is flushed once a second
constexpr std::size_t kKeptRuns = 5;

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kChosen = 0xFFD040; // the cursor's line
constexpr Color kDim = 0xB0A8A0;
constexpr Color kPanel = 0x200808; // the status bar's dark red, darker
constexpr Color kFrame = 0x801818;

// The game's own keys for left, right, jump and shoot, which the player's keys stand for.
constexpr int kGameKeys[shell::kActionCount] = {shell::kKeyLeft, shell::kKeyRight, shell::kKeyZ,
                                                shell::kKeyX};
// The game's pad bits for jump and shoot.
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

std::string BestLine(const shell::Records& records) {
    return "Best: " + shell::FormatTimeLeft(records.bestTimeLeft) + " left, " +
           std::to_string(records.bestMaps) + (records.bestMaps == 1 ? " map" : " maps");
}

} // namespace

PlayerShell::PlayerShell(PlayerShellOptions options) : options_(std::move(options)) {}

PlayerShell::~PlayerShell() {
    End();
}

bool PlayerShell::Prepare(GameRunOptions& run, std::string& problem) {
    if (!options_.configFolder.empty()) {
        shell::LoadedSettings loaded =
            shell::LoadSettings(shell::SettingsPath(options_.configFolder));
        for (const std::string& warning : loaded.warnings) {
            LogWarning("%s", warning.c_str());
        }
        settings_ = loaded.settings;
        settingsFound_ = loaded.found;
        shell::LoadedRecords records =
            shell::LoadRecords(shell::RecordsPath(options_.configFolder));
        for (const std::string& warning : records.warnings) {
            LogWarning("%s", warning.c_str());
        }
        records_ = records.records;
    }
    if (options_.scale >= 0) {
        settings_.scale = options_.scale;
    }
    if (options_.fullscreen >= 0) {
        settings_.fullscreen = options_.fullscreen != 0;
    }
    run.fullscreen = settings_.fullscreen;
    run.scale = settings_.scale;
    run.vsync = settings_.vsync;
    run.seed = options_.seed;
    return StartRunFile(problem);
}

bool PlayerShell::StartRunFile(std::string& problem) {
    namespace fs = std::filesystem;
    std::string path = options_.recordPath;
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
    const std::string header = InputScriptWriter::Header(options_.version, options_.seed);
    std::fwrite(header.data(), 1, header.size(), run_);
    std::fflush(run_);
    if (!runs.empty()) {
        for (const std::string& old : shell::OldestBeyond(runs, "run-", ".txt", kKeptRuns)) {
            std::error_code ec;
            fs::remove(runs + "/" + old, ec);
        }
    }
    return true;
}

void PlayerShell::Started() {
    if (!settingsFound_ && !options_.configFolder.empty()) {
        // A first start: the largest whole scale that fits the desktop, written down at once.
        int width = 0;
        int height = 0;
        GetDesktopSize(&width, &height);
        shell::Settings first = shell::FirstStartSettings(width, height);
        first.fullscreen = settings_.fullscreen;
        if (options_.scale >= 0) {
            first.scale = options_.scale;
        }
        settings_ = first;
        SaveSettingsFile();
        SetWindowScale(settings_.scale);
    }
    font_ = MakeFont(assets::kFontFamily, 24, 1, 3, -1, -1, 0, -1);
    smallFont_ = MakeFont(assets::kFontFamily, 18, 1, 3, -1, -1, 0, -1);
    fullscreenSeen_ = IsFullscreen();
    ApplySettings(settings_, false, true);
}

void PlayerShell::ApplySettings(const shell::Settings& next, bool save, bool force) {
    const shell::Settings before = settings_;
    settings_ = next;
    if (force || next.mute != before.mute || next.musicVolume != before.musicVolume) {
        SetSoundVolume(next.mute ? 0 : next.musicVolume * 100 / shell::kMaxMusicVolume);
        SetWindowTitle(next.mute ? "Velkaronde (muted)" : "Velkaronde");
    }
    if (next.fullscreen != IsFullscreen()) {
        SetWindowed(!next.fullscreen);
    }
    fullscreenSeen_ = next.fullscreen;
    if (!force && next.scale != before.scale) {
        SetWindowScale(next.scale);
    }
    if (!force && next.vsync != before.vsync) {
        Note("Vsync changes at the next start");
    }
    gate_.SetPauseOnFocusLoss(next.pauseOnFocusLoss);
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
    if (!shell::SaveSettings(path, settings_, &error)) {
        LogWarning("cannot save the settings in %s: %s", path.c_str(), error.c_str());
    }
}

void PlayerShell::Note(const std::string& text) {
    note_ = text;
    noteFrames_ = kNoteFrames;
}

void PlayerShell::TakeScreenshot() {
    namespace fs = std::filesystem;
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
    Note(SavePresentedFrame(path.c_str()) == 0 ? "Screenshot saved: " + name
                                               : "Could not save the screenshot");
}

FrameShell::Verdict PlayerShell::Begin() {
    lastKeys_ = keys_;
    lastPad_ = pad_;
    ReadKeyboard(keys_.data());
    pad_ = ReadPadButtons();
    const bool focused = HasFocus();
    const auto pressed = [this](int code) {
        const auto at = static_cast<std::size_t>(code);
        return keys_[at] != 0 && lastKeys_[at] == 0;
    };
    const int padPressed = pad_ & ~lastPad_;
    const bool prompting = settingsMenu_ != nullptr && settingsMenu_->Waiting();

    if (pressed(shell::kKeyF12)) {
        TakeScreenshot();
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

    Verdict verdict;
    if (settingsMenu_ != nullptr) {
        verdict.runGame = false;
        gate_.Watch(keys_.data(), MenuPad(pad_), focused);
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
            } else if (shell::MenuInputFromKey(code, &input)) {
                take(settingsMenu_->Press(input));
            }
        }
        for (int b = 0; b < shell::kPadButtonCount && !result.close; ++b) {
            const auto button = static_cast<shell::PadButton>(b);
            if ((padPressed & PadBit(button)) != 0 && settingsMenu_->Waiting()) {
                take(settingsMenu_->PressButton(button));
            }
        }
        if ((padPressed & (kPadStart | kPadBack)) != 0 && settingsMenu_->Waiting()) {
            take(settingsMenu_->CancelPrompt());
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

    if (WasHidden()) {
        gate_.PauseNow(); // the page comes back paused, its menu up
    }
    const shell::PauseGate::Frame frame = gate_.Step(keys_.data(), MenuPad(pad_), focused);
    if (frame.quit && options_.quitToTitle) {
        // A fresh menu, told what is down now, so the Yes that quit is no press anywhere.
        gate_ = shell::PauseGate(settings_.pauseOnFocusLoss);
        gate_.Watch(keys_.data(), MenuPad(pad_), focused);
        PauseSounds(false);
        wasPaused_ = false;
        maskPending_ = true;
        verdict.toTitle = true;
        return verdict;
    }
    if (frame.quit) {
        verdict.quit = true;
        return verdict;
    }
    verdict.runGame = frame.runGame;
    if (!frame.runGame && !wasPaused_) {
        KeepFrame(); // the game's last frame, shown under the menu
        PauseSounds(true);
        wasPaused_ = true;
    }
    if (frame.openSettings) {
        settingsMenu_ = std::make_unique<shell::SettingsMenu>(settings_, options_.hiddenRows);
    }
    if (frame.resumed) {
        PauseSounds(false);
        wasPaused_ = false;
        maskPending_ = true;
    }
    return verdict;
}

void PlayerShell::CountKeys() {
    unsigned char game[256] = {};
    for (int action = 0; action < shell::kActionCount; ++action) {
        for (int code : settings_.bindings.keys[static_cast<std::size_t>(action)]) {
            if (code >= 0 && code < 256 && keys_[static_cast<std::size_t>(code)] != 0) {
                game[kGameKeys[action]] = 1;
            }
        }
    }
    // Up and down are the arrows' and the pad's, whatever else is bound.
    game[shell::kKeyUp] = keys_[shell::kKeyUp] != 0 ? 1 : 0;
    game[shell::kKeyDown] = keys_[shell::kKeyDown] != 0 ? 1 : 0;
    int pad = pad_ & 0xF;
    for (int button : settings_.bindings.Buttons(shell::PadAction::Jump)) {
        if ((pad_ & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            pad |= kGameJump;
        }
    }
    for (int button : settings_.bindings.Buttons(shell::PadAction::Shoot)) {
        if ((pad_ & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            pad |= kGameShoot;
        }
    }

    // Back from a pause: what is down now but was not in the game's last frame was pressed
    // during the pause (the Z that chose Resume); the game does not see it until it is let go,
    // so nothing counts as a new press. What was held through goes on counting.
    if (maskPending_) {
        maskPending_ = false;
        for (int code = 0; code < 256; ++code) {
            maskedKeys_[static_cast<std::size_t>(code)] = game[code] != 0 && KeyCount[code] == 0;
        }
        maskedPad_ = 0;
        for (int i = 0; i < kPadBitCount; ++i) {
            if ((pad & (1 << i)) != 0 && PadCount[i] == 0) {
                maskedPad_ |= 1 << i;
            }
        }
    }
    for (int code = 0; code < 256; ++code) {
        unsigned char& masked = maskedKeys_[static_cast<std::size_t>(code)];
        if (masked != 0) {
            if (game[code] != 0) {
                game[code] = 0;
            } else {
                masked = 0;
            }
        }
    }
    maskedPad_ &= pad;
    pad &= ~maskedPad_;

    UpdateKeysFrom(game, pad);

    if (run_ != nullptr) {
        const std::string lines = runWriter_.Add(game, pad);
        if (!lines.empty()) {
            std::fwrite(lines.data(), 1, lines.size(), run_);
        }
        if (++framesSinceFlush_ >= kFlushFrames) {
            framesSinceFlush_ = 0;
            std::fflush(run_);
        }
    }
}

void PlayerShell::AfterGame(const CGameMain& game) {
    const std::int32_t phase = game.Phase();
    if (phase == CGameMain::Play && lastPhase_ != CGameMain::Play &&
        lastPhase_ != CGameMain::VictoryPause) {
        runMaps_ = 0; // a new run
        lastMap_ = -1;
        finishedRun_ = false;
        newBest_ = false;
    }
    if (phase == CGameMain::Play && game.MapNumber() != lastMap_) {
        lastMap_ = game.MapNumber();
        ++runMaps_;
    }
    if (phase == CGameMain::VictoryPause && lastPhase_ == CGameMain::Play) {
        finishedRun_ = true;
        finishedTimeLeft_ = TimeCount > 0 ? TimeCount : 0;
        newBest_ = shell::RecordFinish(records_, finishedTimeLeft_, runMaps_);
        if (newBest_ && !options_.configFolder.empty()) {
            std::string error;
            const std::string path = shell::RecordsPath(options_.configFolder);
            if (!shell::SaveRecords(path, records_, &error)) {
                LogWarning("cannot save the best time in %s: %s", path.c_str(), error.c_str());
            }
        }
    }
    lastPhase_ = phase;

    if (settings_.overlays) {
        if (phase == CGameMain::Title && !game.ShowingLogo() && records_.hasBest) {
            DrawCentred(384, kWhite, BestLine(records_));
        }
        if (phase == CGameMain::Ending && finishedRun_) {
            DrawCentred(380, kWhite,
                        "This run: " + shell::FormatTimeLeft(finishedTimeLeft_) + " left");
            DrawCentred(408, newBest_ ? kChosen : kWhite,
                        newBest_ ? "A new best time!" : BestLine(records_));
        }
    }
    DrawNotes();
}

void PlayerShell::DrawPaused() {
    DrawKeptFrame();
    DrawShade(0, 0, kScreenWidth, kScreenHeight, 0, 150);
    if (settingsMenu_ != nullptr) {
        DrawSettingsMenu();
    } else {
        DrawPauseMenu();
    }
    DrawNotes();
}

void PlayerShell::End() {
    if (run_ != nullptr) {
        const std::string last = runWriter_.Finish();
        std::fwrite(last.data(), 1, last.size(), run_);
        if (std::fclose(run_) != 0) {
            LogWarning("cannot finish the run file %s", runPath_.c_str());
        }
        run_ = nullptr;
    }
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

void PlayerShell::DrawPauseMenu() {
    const shell::PauseMenu& menu = gate_.Menu();
    const std::vector<std::string> items = menu.Items();
    const int lineHeight = 34;
    const int height = 70 + lineHeight * static_cast<int>(items.size());
    const int top = (kScreenHeight - height) / 2;
    DrawPanel(180, top, 460, top + height);
    DrawCentred(top + 14, kDim, menu.Title());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool chosen = static_cast<int>(i) == menu.Cursor();
        const std::string text = chosen ? "> " + items[i] + " <" : items[i];
        DrawCentred(top + 56 + lineHeight * static_cast<int>(i), chosen ? kChosen : kWhite, text);
    }
}

void PlayerShell::DrawSettingsMenu() {
    const shell::SettingsMenu& menu = *settingsMenu_;
    const auto lines = menu.Lines();
    const int lineHeight = 24;
    const int top = 22;
    DrawPanel(40, top, 600, kScreenHeight - 22);
    DrawCentred(top + 8, kDim, "Settings");
    const int current = menu.CurrentLine();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = top + 46 + lineHeight * static_cast<int>(i);
        const bool chosen = static_cast<int>(i) == current;
        const Color color = chosen ? kChosen : kWhite;
        DrawFormattedText(64, y, color, smallFont_, "%s%s", chosen ? "> " : "  ",
                          lines[i].first.c_str());
        std::string value = lines[i].second;
        if (chosen && menu.CurrentRow() <= shell::SettingsMenu::Row::PadShoot) {
            value += menu.Column() == 0 ? "  [1st]" : "  [2nd]";
        }
        const int width = TextWidth(smallFont_, value.c_str());
        DrawFormattedText(576 - width, y, color, smallFont_, "%s", value.c_str());
    }
    const std::string& message = menu.Message();
    const std::string help = !message.empty() ? message : "Arrows choose, Z changes, X goes back";
    const int width = TextWidth(smallFont_, help.c_str());
    DrawFormattedText((kScreenWidth - width) / 2, kScreenHeight - 60, kDim, smallFont_, "%s",
                      help.c_str());
}

void PlayerShell::DrawNotes() {
    if (noteFrames_ <= 0) {
        return;
    }
    --noteFrames_;
    if (!settings_.overlays) {
        return;
    }
    const int width = TextWidth(smallFont_, note_.c_str());
    const int x = (kScreenWidth - width) / 2;
    DrawShade(x - 10, 4, x + width + 10, 32, 0, 170);
    DrawFormattedText(x, 7, kWhite, smallFont_, "%s", note_.c_str());
}
