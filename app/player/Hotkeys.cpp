#include "app/player/Hotkeys.h"

#include "platform/Platform.h"
#include "shell/KeyNames.h"

FrameFeature::Verdict Hotkeys::Begin(int /*frame*/, GameSession& /*session*/) {
    PlayerContext& c = context_;
    const bool prompting = c.settingsMenu != nullptr && c.settingsMenu->Waiting();
    if (c.Pressed(shell::kKeyF12)) {
        c.screenshotPending = true; // once this frame is drawn, before the notes go over it
    }
    if (c.Pressed(shell::kKeyM) && !prompting) {
        shell::Settings next = c.settings;
        next.mute = !next.mute;
        c.ApplySettings(next, true);
        c.Note(next.mute ? "Music muted" : "Music on");
    }
    // F11 and Alt+Enter are the window's own; the features only remember what they did.
    const bool fullscreen = IsFullscreen();
    if (fullscreen != c.fullscreenSeen) {
        c.fullscreenSeen = fullscreen;
        if (fullscreen != c.settings.fullscreen) {
            shell::Settings next = c.settings;
            next.fullscreen = fullscreen;
            c.ApplySettings(next, true);
        }
    }
    return {};
}
