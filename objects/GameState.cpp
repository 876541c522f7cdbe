/*
 * Holds one game as a value: copying or moving a state carries over its objects, plain values,
 * warning sets and pending events, and points each object back at its new owner. Sound, random and
 * happening calls append to the events list as they run. Track playback is worked out from the
 * frame clock, so asking whether music plays touches no audio device.
 */
#include "objects/GameState.h"

#include "platform/Platform.h"

GameState::GameState(const GameState& other) {
    *this = other;
}

GameState& GameState::operator=(const GameState& other) {
    if (this == &other) {
        return *this;
    }
    objects.clear();
    for (const std::unique_ptr<CGMainObject>& object : other.objects) {
        // Add points the clone's state at this object; a clone still tied to the source would read
        // the other game's scroll and blocks.
        Add(object->Clone());
    }
    CopyValues(other);
    warnedExits = other.warnedExits;
    warnedMaps = other.warnedMaps;
    events = other.events;
    return *this;
}

GameState::GameState(GameState&& other) noexcept {
    *this = std::move(other);
}

GameState& GameState::operator=(GameState&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    objects = std::move(other.objects);
    // The objects change owner without being copied, so their back-pointers still name the old
    // state until this loop resets them.
    for (const std::unique_ptr<CGMainObject>& object : objects) {
        object->state = this;
    }
    CopyValues(other);
    warnedExits = std::move(other.warnedExits);
    warnedMaps = std::move(other.warnedMaps);
    events = std::move(other.events);
    return *this;
}

void GameState::CopyValues(const GameState& other) {
    fields::Copy(kStateFields, other, *this);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        fields::Copy(kTrackFields, other.tracks[t], tracks[t]);
    }
    fields::Copy(kClockFields, other, *this);
    art = other.art;
}

CGMainObject* GameState::Add(std::unique_ptr<CGMainObject> object) {
    object->state = this;
    objects.push_back(std::move(object));
    return objects.back().get();
}

void GameState::Happen(Happening what, std::int32_t place) {
    events.happened.push_back({what, place});
}

std::int32_t GameState::PlaceOf(const CGMainObject& object) const {
    std::int32_t place = 0;
    for (const std::unique_ptr<CGMainObject>& each : objects) {
        if (each.get() == &object) {
            return place;
        }
        ++place;
    }
    return -1;
}

// The generator advances first, then the limit and result are logged together, so the events list
// the draws in order.
int GameState::Random(int max) {
    const int result = random.Roll(max);
    events.rolls.push_back({max, result});
    return result;
}

void GameState::StartTrack(int track, int mode) {
    // The request is logged before the check, so even a start for a track that isn't loaded
    // reaches the events; only the clock below is skipped.
    events.sounds.push_back({track, true, mode});
    if (track < 0 || track >= kTrackCount || !tracks[static_cast<std::size_t>(track)].loaded) {
        return;
    }
    TrackClock& t = tracks[static_cast<std::size_t>(track)];
    t.started = true;
    t.looped = mode == kPlayLoop;
    // Starting a track that is already playing restarts its length from this frame.
    t.startFrame = clock;
}

void GameState::StopTrack(int track) {
    events.sounds.push_back({track, false, 0});
    if (track >= 0 && track < kTrackCount) {
        tracks[static_cast<std::size_t>(track)].started = false;
    }
}

int GameState::TrackPlaying(int track) const {
    if (track < 0 || track >= kTrackCount || !tracks[static_cast<std::size_t>(track)].loaded) {
        return -1;
    }
    const TrackClock& t = tracks[static_cast<std::size_t>(track)];
    if (!t.started) {
        return 0;
    }
    if (t.looped) {
        return 1;
    }
    // (G - F) < samples / rate * 60, kept in whole numbers.
    const std::uint64_t elapsed = clock - t.startFrame;
    // Cross-multiplying avoids division, and 128 bits keep the products from overflowing. With
    // rate 44100 and 44100 samples, 59 elapsed frames still play, while at 60 both sides are equal
    // and the result is 0.
    const unsigned __int128 lhs = static_cast<unsigned __int128>(elapsed) * t.rate;
    const unsigned __int128 rhs = static_cast<unsigned __int128>(t.samples) * 60;
    return lhs < rhs ? 1 : 0;
}
