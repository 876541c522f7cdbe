#include "app/player/PlayerFeatures.h"

#include <utility>

PlayerFeatures::PlayerFeatures(PlayerShellOptions options) : context(std::move(options)) {
    context.sounds = &feedback;
    context.newRunListeners = {&recorder, &keys, &records, &ghost, &practice};
    records.SetRace(&ghost);
}

std::vector<FrameFeature*> PlayerFeatures::List() {
    // The keys are read first and the pause decided before practice acts on it; the run is
    // recorded before the records keep it, and the tally taken before anything reads it; the
    // frame's overlays are drawn in this order, the note last of all.
    return {&keys,     &hotkeys,  &menus, &pause,    &recorder, &records,
            &practice, &feedback, &ghost, &runNotes, &splits,   &notes};
}
