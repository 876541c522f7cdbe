#include "app/player/PlayerKeys.h"

#include "app/session/GameSession.h"
#include "platform/Platform.h"
#include "shell/KeyNames.h"

namespace {

// The game's buttons the player's left, right, jump and shoot stand for.
constexpr Button kGameButtons[shell::kActionCount] = {Button::Left, Button::Right, Button::Jump,
                                                      Button::Shoot};

} // namespace

FrameFeature::Verdict PlayerKeys::Begin(int /*frame*/, GameSession& /*session*/) {
    PlayerContext& c = context_;
    c.lastKeys = c.keys;
    c.lastPad = c.pad;
    ReadKeyboard(c.keys.data());
    c.pad = ReadPadButtons();
    if (firstBegin_) {
        // What is down as the game starts (the Enter that started it) is not a press.
        firstBegin_ = false;
        c.lastKeys = c.keys;
        c.lastPad = c.pad;
    }
    c.focused = HasFocus();
    return {};
}

bool PlayerKeys::GameInput(InputFrame& input) {
    if (context_.options.playback != nullptr) {
        input = context_.options.playback->FrameAt(context_.playbackFrame++);
        return true;
    }
    input = BoundInput();
    MaskPausePresses(input);
    return true;
}

InputFrame PlayerKeys::BoundInput() const {
    const shell::Bindings& bindings = context_.settings.bindings;
    const auto& keys = context_.keys;
    InputFrame game;
    for (int action = 0; action < shell::kActionCount; ++action) {
        for (int code : bindings.keys[static_cast<std::size_t>(action)]) {
            if (code >= 0 && code < 256 && keys[static_cast<std::size_t>(code)] != 0) {
                game.SetKey(kGameButtons[action]);
            }
        }
    }
    // Up and down are the arrows' and the pad's, whatever else is bound.
    game.SetKey(Button::Up, keys[shell::kKeyUp] != 0);
    game.SetKey(Button::Down, keys[shell::kKeyDown] != 0);
    for (const Button direction : {Button::Left, Button::Up, Button::Right, Button::Down}) {
        game.SetPad(direction, (context_.pad & ButtonPadBit(direction)) != 0);
    }
    for (int button : bindings.Buttons(shell::PadAction::Jump)) {
        if ((context_.pad & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            game.SetPad(Button::Jump);
        }
    }
    for (int button : bindings.Buttons(shell::PadAction::Shoot)) {
        if ((context_.pad & PadBit(static_cast<shell::PadButton>(button))) != 0) {
            game.SetPad(Button::Shoot);
        }
    }
    return game;
}

void PlayerKeys::MaskPausePresses(InputFrame& game) {
    // Back from a pause: what is down now but was not in the game's last frame was pressed
    // during the pause (the Z that chose Resume); the game does not see it until it is let go,
    // so nothing counts as a new press. What was held through goes on counting.
    if (context_.maskPending) {
        context_.maskPending = false;
        for (int b = 0; b < kButtonCount; ++b) {
            const auto button = static_cast<Button>(b);
            masked_.SetKey(button, game.Key(button) && context_.seenCounts.KeyOf(button) == 0);
            masked_.SetPad(button, game.Pad(button) && context_.seenCounts.PadOf(button) == 0);
        }
    }
    masked_.keys &= game.keys;
    masked_.pad &= game.pad;
    game.keys &= ~masked_.keys;
    game.pad &= ~masked_.pad;
}

void PlayerKeys::AfterGame(int /*frame*/, const GameSession& session) {
    context_.seenCounts = session.Snapshot().input;
}

void PlayerKeys::NewRun() {
    context_.seenCounts = InputCounts{};
    // The key that chose Yes is not a press in the new run until it is let go.
    context_.maskPending = true;
}
