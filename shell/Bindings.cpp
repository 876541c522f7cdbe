/*
 * Edits which key or pad button serves which action and words the result for the menu. Keys and
 * pad buttons share two templates that change the lists inside the caller's Bindings in place; the
 * public functions supply the titles, the may-be-empty table and the naming function for their
 * kind. A refused or cancelled request returns before any list is touched.
 */
#include "shell/Bindings.h"

#include <algorithm>

namespace shell {

namespace {

constexpr const char* kActionTitles[kActionCount] = {"Left", "Right", "Jump", "Shoot"};
constexpr const char* kPadActionTitles[kPadActionCount] = {"Jump", "Shoot", "Save state",
                                                           "Load state"};
// Whether an action may be left with no code at all, by index; for keys, none may.
constexpr bool kPadMayBeEmpty[kPadActionCount] = {
    ActionMayBeEmpty(PadAction::Jump), ActionMayBeEmpty(PadAction::Shoot),
    ActionMayBeEmpty(PadAction::SaveState), ActionMayBeEmpty(PadAction::LoadState)};
constexpr bool kKeyMayBeEmpty[kActionCount] = {false, false, false, false};

// Takes an int, as KeyName does, so the templates can call either one as name(code).
std::string PadTitle(int button) {
    return std::string("the ") + PadButtonLabel(static_cast<PadButton>(button)) + " button";
}

// The rule for keys and pad buttons alike: codes[a] holds action a's codes, mayBeEmpty[a] says
// whether a may lose its last one.
template <std::size_t N, typename Name>
RebindOutcome Bind(std::array<std::vector<int>, N>& codes, const char* const* titles,
                   const bool* mayBeEmpty, int action, int slot, int code, Name name,
                   const std::string& noun) {
    std::vector<int>& mine = codes[static_cast<std::size_t>(action)];
    const std::string what = name(code);
    // A slot equal to the list's length means append; a higher one would leave a gap. An action
    // with no button accepts just slot 0, and a full one accepts 0 and 1, since 2 fails the limit.
    if (slot < 0 || slot >= kMaxCodesPerAction || slot > static_cast<int>(mine.size())) {
        return {RebindOutcome::Refused, "no such slot"};
    }
    const auto here = std::find(mine.begin(), mine.end(), code);
    if (here != mine.end()) {
        const int at = static_cast<int>(here - mine.begin());
        // Appending a code the action already has would store it twice, so that counts as no
        // change.
        if (at == slot || slot == static_cast<int>(mine.size())) {
            return {RebindOutcome::Unchanged, what + " already serves " + titles[action]};
        }
        std::swap(mine[static_cast<std::size_t>(at)], mine[static_cast<std::size_t>(slot)]);
        return {RebindOutcome::Bound, titles[action] + std::string(": ") + what + " first"};
    }
    for (std::size_t other = 0; other < N; ++other) {
        std::vector<int>& theirs = codes[other];
        const auto it = std::find(theirs.begin(), theirs.end(), code);
        if (it == theirs.end()) {
            continue;
        }
        // Tested before the erase, so a refusal leaves both lists as they were. With the default
        // keys, giving X to Jump stops here, as Shoot's list is just {X}; giving the left shoulder
        // to Jump passes, as Save state may be emptied.
        if (theirs.size() == 1 && !mayBeEmpty[other]) {
            return {RebindOutcome::Refused, what + " is the only " + noun + " for " +
                                                titles[other] + "; give " + titles[other] +
                                                " another " + noun + " first"};
        }
        theirs.erase(it);
        if (slot == static_cast<int>(mine.size())) {
            mine.push_back(code);
        } else {
            mine[static_cast<std::size_t>(slot)] = code;
        }
        // Stopping at the first holder relies on a code being in one action's list at most.
        return {RebindOutcome::Bound,
                what + " moved from " + titles[other] + " to " + titles[action]};
    }
    // No action holds the code. Space for slot 0 of Jump turns {Z} into {Space}, and Z then serves
    // nothing; for slot 1 it gives {Z, Space}.
    if (slot == static_cast<int>(mine.size())) {
        mine.push_back(code);
    } else {
        mine[static_cast<std::size_t>(slot)] = code;
    }
    return {RebindOutcome::Bound, titles[action] + std::string(": ") + what};
}

template <std::size_t N, typename Name>
RebindOutcome Clear(std::array<std::vector<int>, N>& codes, const char* const* titles,
                    const bool* mayBeEmpty, int action, int slot, Name name,
                    const std::string& noun) {
    std::vector<int>& mine = codes[static_cast<std::size_t>(action)];
    if (slot < 0 || slot >= static_cast<int>(mine.size())) {
        return {RebindOutcome::Unchanged, ""};
    }
    const std::string what = name(mine[static_cast<std::size_t>(slot)]);
    if (mine.size() == 1 && !mayBeEmpty[action]) {
        return {RebindOutcome::Refused,
                what + " is the only " + noun + " for " + titles[action] + "; it stays"};
    }
    // Later codes move down: clearing slot 0 of {West, East} leaves East in slot 0.
    mine.erase(mine.begin() + slot);
    return {RebindOutcome::Bound, what + " no longer serves " + std::string(titles[action])};
}

} // namespace

const char* ActionTitle(Action action) {
    return kActionTitles[static_cast<int>(action)];
}
const char* ActionTitle(PadAction action) {
    return kPadActionTitles[static_cast<int>(action)];
}

RebindOutcome BindKey(Bindings& bindings, Action action, int slot, int scanCode) {
    // Reserved keys have names in the key table too, so IsKnownKey alone would let them through.
    if (IsReservedKey(scanCode)) {
        return {RebindOutcome::Refused, ReservedKeyReason(scanCode)};
    }
    if (!IsKnownKey(scanCode)) {
        return {RebindOutcome::Refused, KeyName(scanCode) + " cannot be used"};
    }
    return Bind(bindings.keys, kActionTitles, kKeyMayBeEmpty, static_cast<int>(action), slot,
                scanCode, KeyName, "key");
}

RebindOutcome BindButton(Bindings& bindings, PadAction action, int slot, PadButton button) {
    return Bind(bindings.pad, kPadActionTitles, kPadMayBeEmpty, static_cast<int>(action), slot,
                static_cast<int>(button), PadTitle, "button");
}

RebindOutcome ClearKey(Bindings& bindings, Action action, int slot) {
    return Clear(bindings.keys, kActionTitles, kKeyMayBeEmpty, static_cast<int>(action), slot,
                 KeyName, "key");
}

RebindOutcome ClearButton(Bindings& bindings, PadAction action, int slot) {
    return Clear(bindings.pad, kPadActionTitles, kPadMayBeEmpty, static_cast<int>(action), slot,
                 PadTitle, "button");
}

std::string KeyPrompt::Text() const {
    return std::string(slot_ == 0 ? "Press a key for " : "Press a second key for ") +
           ActionTitle(action_) + "...";
}

RebindOutcome KeyPrompt::Press(Bindings& bindings, int scanCode) const {
    // Tested before BindKey, which would treat Esc as a reserved key and answer Refused with a
    // message instead of Cancelled.
    if (scanCode == kKeyEscape) {
        return {RebindOutcome::Cancelled, ""};
    }
    return BindKey(bindings, action_, slot_, scanCode);
}

} // namespace shell
