/*
 * Runs the settings menu's input and paints what a paused game shows. Begin claims the frame while
 * the settings menu is up, feeds it new key and pad presses, and applies or closes it on the
 * combined result. The pause menu is only drawn here; its input goes through the gate in
 * PauseFeature. DrawPaused builds the menu picture once, keeps it in slot 1 and reuses it until
 * the text from PausedLook differs, laying notes on top afterwards.
 */
#include "app/player/Menus.h"

#include <algorithm>

#include "app/player/PlayerDraw.h"
#include "platform/Platform.h"
#include "shell/KeyNames.h"

using namespace player_draw;

namespace {

// The pause menu's map select: maps a column.
constexpr int kMapsPerColumn = 8;
// The settings menu shows this many rows at a time, and scrolls with the cursor.
constexpr int kSettingsRowsShown = 15;

} // namespace

// Gathers the answers of several presses in one frame: once changed or close is set, a later press
// cannot unset it.
struct Menus::Result : shell::SettingsMenu::Result {
    void Take(const shell::SettingsMenu::Result& r) {
        changed = changed || r.changed;
        close = close || r.close;
    }
};

FrameFeature::Verdict Menus::Begin(int /*frame*/, GameSession& /*session*/) {
    PlayerContext& c = context_;
    // Decided before any press is handled, so the frame that closes the menu still belongs to it
    // and PauseFeature leaves the gate alone until the next one.
    c.menuTookFrame = c.options.playback == nullptr && c.settingsMenu != nullptr;
    if (!c.menuTookFrame) {
        return {};
    }
    Verdict verdict;
    verdict.runGame = false;
    // The gate is kept informed of what is down, so a key still held when the settings close is no
    // new press to the pause menu.
    c.gate.Watch(c.keys.data(), MenuPad(c.pad), c.focused);
    c.settingsMenu->Tick();
    Result result;
    PressKeys(result);
    PressPad(result);
    // Applied before the menu may be destroyed below, since both Current and the Follow call
    // inside ApplySettings need it alive.
    if (result.changed) {
        c.ApplySettings(c.settingsMenu->Current(), true);
    }
    if (result.close) {
        c.settingsMenu.reset();
    }
    return verdict;
}

void Menus::PressKeys(Result& result) {
    shell::SettingsMenu& menu = *context_.settingsMenu;
    for (int code = 0; code < 256 && !result.close; ++code) {
        if (!context_.Pressed(code)) {
            continue;
        }
        shell::MenuInput input{};
        // Asked again for each key, as a press can open or end a prompt. A waiting prompt gets the
        // raw code, so any key can be offered to it; otherwise the code must first translate to a
        // menu action.
        if (menu.Waiting()) {
            result.Take(menu.PressKey(code));
        } else if (shell::MenuInputFromKey(code, context_.settings.bindings, &input)) {
            result.Take(menu.Press(input));
        }
    }
}

void Menus::PressPad(Result& result) {
    shell::SettingsMenu& menu = *context_.settingsMenu;
    const int padPressed = context_.PadPressed();
    for (int b = 0; b < shell::kPadButtonCount && !result.close; ++b) {
        const auto button = static_cast<shell::PadButton>(b);
        if ((padPressed & PadBit(button)) != 0 && menu.Waiting()) {
            result.Take(menu.PressButton(button));
        }
    }
    // Start and Back are not among the buttons offered above: during a prompt, Start cancels it
    // and Back clears the slot.
    if ((padPressed & kPadStart) != 0 && menu.Waiting()) {
        result.Take(menu.CancelPrompt());
    }
    if ((padPressed & kPadBack) != 0 && menu.Waiting()) {
        result.Take(menu.ClearSlot());
    }
    if (!menu.Waiting()) {
        // Compared after translation, not as raw buttons. West and East both become the shoot bit,
        // so pressing West while East is held gives no second press.
        const int menuPressed = MenuPad(context_.pad) & ~MenuPad(context_.lastPad);
        for (int bit = 1; bit <= kMenuPadStart && !result.close; bit <<= 1) {
            shell::MenuInput input{};
            if ((menuPressed & bit) != 0 && shell::MenuInputFromPadBit(bit, &input)) {
                result.Take(menu.Press(input));
            }
        }
    }
}

void Menus::DrawPaused() {
    PlayerContext& c = context_;
    // The picture under the notes is drawn anew only when the menu changes; in between the kept
    // one is shown as it is, and while nothing at all changes the window keeps what it shows.
    const std::string look = PausedLook();
    const bool notes = c.NotesShowing();
    const bool lost = FrameLost();
    // notesDrawn_ forces one more drawing after a note runs out; holding the window then would
    // leave the old note on screen.
    if (look == c.pausedLook && HasKeptFrame(1) && !lost && !c.screenshotPending && !notes &&
        !notesDrawn_) {
        // A note can still be counting down with the overlays off, and DrawNotes is not reached on
        // this path.
        c.notes.Tick();
        HoldFrame();
        return;
    }
    notesDrawn_ = notes;
    // A lost window frame alone does not bring the menu drawing back: the picture in slot 1 is
    // simply shown again.
    if (look != c.pausedLook || !HasKeptFrame(1)) {
        DrawKeptFrame();
        DrawShade(0, 0, kScreenWidth, kScreenHeight, 0, 150);
        if (c.settingsMenu != nullptr) {
            DrawSettingsMenu();
        } else {
            DrawPauseMenu();
        }
        // Kept before the notes go on, or they would be baked into every later paused frame.
        KeepDrawnFrame(1);
        c.pausedLook = look;
    } else {
        DrawKeptFrame(1);
    }
    // Taken ahead of DrawNotes so the picture has no notes in it, while the note it posts can
    // appear at once.
    if (c.screenshotPending) {
        c.TakeScreenshot();
    }
    c.DrawNotes();
}

// Serves as the key of the kept picture: something newly drawn in a menu must be added here too,
// or its change would go unseen. A look is never empty, so the clearing of pausedLook in
// PauseFeature::Pause forces a fresh drawing for each pause.
std::string Menus::PausedLook() const {
    std::string look;
    if (context_.settingsMenu != nullptr) {
        const shell::SettingsMenu& menu = *context_.settingsMenu;
        look = "settings\n" + std::to_string(static_cast<int>(menu.CurrentRow())) + " " +
               std::to_string(menu.Column()) + "\n" + menu.Message();
        for (const auto& line : menu.Lines()) {
            look += "\n" + line.first + "=" + line.second;
        }
    } else {
        const shell::PauseMenu& menu = context_.gate.Menu();
        look = "pause\n" + menu.Title() + "\n" + std::to_string(menu.Cursor());
        for (const std::string& item : menu.Items()) {
            look += "\n" + item;
        }
        look += "\n" + shell::MenuHint(context_.settings.bindings);
    }
    return look;
}

void Menus::DrawPauseMenu() {
    const FontHandle& font = context_.font;
    const shell::PauseMenu& menu = context_.gate.Menu();
    const std::vector<std::string> items = menu.Items();
    const int lineHeight = 34;
    // A long list (the map select) goes in columns.
    const int count = static_cast<int>(items.size());
    // Both divisions round up: 20 items give (20 + 7) / 8 = 3 columns and (20 + 2) / 3 = 7 rows,
    // filled downwards.
    const int columns = count > kMapsPerColumn ? (count + kMapsPerColumn - 1) / kMapsPerColumn : 1;
    const int rows = (count + columns - 1) / columns;
    constexpr int kColumnWidth = 140;
    const int height = 70 + lineHeight * rows;
    const int top = (kScreenHeight - height) / 2;
    const int halfWidth = std::max(140, columns * kColumnWidth / 2 + 10);
    Panel(kScreenWidth / 2 - halfWidth, top, kScreenWidth / 2 + halfWidth, top + height);
    Centred(font, top + 14, kDim, menu.Title());
    for (int i = 0; i < count; ++i) {
        const bool chosen = i == menu.Cursor();
        const std::string& item = items[static_cast<std::size_t>(i)];
        const std::string text = chosen ? "> " + item + " <" : item;
        const int y = top + 56 + lineHeight * (i % rows);
        const Color color = chosen ? kChosen : kWhite;
        if (columns == 1) {
            Centred(font, y, color, text);
        } else {
            // The middle of the item's column: with three columns the centres lie 140 left of the
            // screen's middle, on it, and 140 right of it.
            const int centre = kScreenWidth / 2 - columns * kColumnWidth / 2 +
                               kColumnWidth * (i / rows) + kColumnWidth / 2;
            DrawFormattedText(centre - TextWidth(font, text.c_str()) / 2, y, color, font, "%s",
                              text.c_str());
        }
    }
    Wrapped(context_.smallFont, top + height + 14, 560, kWhite,
            shell::MenuHint(context_.settings.bindings), true);
}

void Menus::DrawSettingsMenu() {
    const FontHandle& small = context_.smallFont;
    const shell::SettingsMenu& menu = *context_.settingsMenu;
    const auto lines = menu.Lines();
    const int count = static_cast<int>(lines.size());
    const int shown = std::min(count, kSettingsRowsShown);
    const bool scrolled = shown < count;
    // A scrolled list gives up 40 pixels for the "more below" mark. Fifteen rows get 340 / 15 = 22
    // pixels each when they are the whole list, and 300 / 15 = 20 when it scrolls. The inner max
    // avoids dividing by zero on an empty list.
    const int lineHeight = std::min(24, (scrolled ? 300 : 340) / std::max(1, shown));
    const int top = 22;
    Panel(40, top, 600, kScreenHeight - 22);
    Centred(context_.font, top + 8, kDim, "Settings");
    const int current = menu.CurrentLine();
    // More rows than the panel holds: the ones around the cursor, and where the others are.
    const int first = std::clamp(current - shown / 2, 0, count - shown);
    const auto mark = [&small](int y, const char* text) {
        DrawFormattedText(576 - TextWidth(small, text), y, kDim, small, "%s", text);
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
        DrawFormattedText(64, y, color, small, "%s%s", chosen ? "> " : "  ",
                          lines[i].first.c_str());
        std::string value = lines[i].second;
        // A binding row has two slots, so the chosen one is marked with the column the cursor is
        // in.
        if (chosen && menu.BindingRow()) {
            value += menu.Column() == 0 ? "  [1st]" : "  [2nd]";
        }
        const int width = TextWidth(small, value.c_str());
        DrawFormattedText(576 - width, y, color, small, "%s", value.c_str());
    }
    const std::string& message = menu.Message();
    const std::string help = !message.empty() ? message
                                              : shell::MenuHint(context_.settings.bindings,
                                                                "Up/Down pick, Left/Right change");
    Wrapped(small, kScreenHeight - 68, 520, kDim, help);
}
