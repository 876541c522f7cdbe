// What the player's keys and pad buttons do: one or two keys for each of left, right, jump and
// shoot, one or two pad buttons for jump and shoot, and up to two for saving and loading a state
// in practice. A key or button serves one action only; every action keeps at least one, but for
// the two practice ones, which may have none.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/KeyNames.h"

namespace shell {

enum class Action { Left, Right, Jump, Shoot };
constexpr int kActionCount = 4;
enum class PadAction { Jump, Shoot, SaveState, LoadState };
constexpr int kPadActionCount = 4;
constexpr int kMaxCodesPerAction = 2;

// "Left", "Jump", "Save state", ... as the menus show them.
const char* ActionTitle(Action action);
const char* ActionTitle(PadAction action);
// Save state and load state: the player may leave them without a button.
constexpr bool ActionMayBeEmpty(PadAction action) {
    return action == PadAction::SaveState || action == PadAction::LoadState;
}

struct Bindings {
    // Scan codes by Action; today's arrows, Z and X.
    std::array<std::vector<int>, kActionCount> keys = {{{kKeyLeft}, {kKeyRight}, {kKeyZ}, {kKeyX}}};
    // PadButton values by PadAction: south jumps, west and east shoot, the left shoulder saves
    // a state and the right one loads it.
    std::array<std::vector<int>, kPadActionCount> pad = {
        {{static_cast<int>(PadButton::South)},
         {static_cast<int>(PadButton::West), static_cast<int>(PadButton::East)},
         {static_cast<int>(PadButton::LeftShoulder)},
         {static_cast<int>(PadButton::RightShoulder)}}};

    std::vector<int>& Keys(Action a) { return keys[static_cast<std::size_t>(a)]; }
    const std::vector<int>& Keys(Action a) const { return keys[static_cast<std::size_t>(a)]; }
    std::vector<int>& Buttons(PadAction a) { return pad[static_cast<std::size_t>(a)]; }
    const std::vector<int>& Buttons(PadAction a) const { return pad[static_cast<std::size_t>(a)]; }
    bool operator==(const Bindings& o) const { return keys == o.keys && pad == o.pad; }
    bool operator!=(const Bindings& o) const { return !(*this == o); }
};

struct RebindOutcome {
    enum Kind {
        Bound,     // the binding changed
        Unchanged, // the key was already there
        Cancelled, // Esc: nothing changed
        Refused,   // nothing changed; message says why
    };
    Kind kind = Unchanged;
    std::string message; // for the menu: what changed, or why not
};

// Gives `code` to slot `slot` (0 or 1; slot 1 of an action with one key adds a second, slot 0
// of one with none its first) of `action`. A key another action holds moves over, unless it is
// that action's only key: then the change is refused, since every action keeps a key. Reserved
// keys are refused. A pad button moves from save or load state even when it is their only one.
RebindOutcome BindKey(Bindings& bindings, Action action, int slot, int scanCode);
RebindOutcome BindButton(Bindings& bindings, PadAction action, int slot, PadButton button);
// Takes a key or button away; refused when it is the action's only one, unless the action may
// be left without (ActionMayBeEmpty).
RebindOutcome ClearKey(Bindings& bindings, Action action, int slot);
RebindOutcome ClearButton(Bindings& bindings, PadAction action, int slot);

// The menu's prompt while it waits for a key: "Press a key for Jump..."; Esc cancels.
class KeyPrompt {
  public:
    KeyPrompt(Action action, int slot) : action_(action), slot_(slot) {}
    std::string Text() const;
    // The next key pressed: Esc cancels, any other key goes through BindKey.
    RebindOutcome Press(Bindings& bindings, int scanCode) const;

  private:
    Action action_;
    int slot_;
};

} // namespace shell
