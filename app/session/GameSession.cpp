/*
 * Runs one game state on rules that stay const, and carries what the state asks of the outside to
 * the platform. Frames and commands leave requests in the state's events; PassEvents sends them
 * on, keeps them as the session's and empties the state's. Putting in another state bypasses that
 * path and instead brings the platform's music in line with the new state's track clocks.
 */
#include "app/session/GameSession.h"

#include <utility>

#include "platform/Platform.h"
#include "scene/GameMain.h"

namespace {

// Whether the game hears the same music in both: the same tracks started on the same clock.
bool SameMusic(const GameState& a, const GameState& b) {
    // The clock counts as well as the tracks, because a track's position is the clock less its
    // start frame.
    if (!fields::Same(kClockFields, a, b)) {
        return false;
    }
    for (std::size_t t = 0; t < a.tracks.size(); ++t) {
        if (!fields::Same(kTrackFields, a.tracks[t], b.tracks[t])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<const CGameMain> LoadRules(std::string& problem, AssetScope scope) {
    auto game = std::make_unique<CGameMain>();
    game->LoadAssets(scope);
    if (!game->FatalDataError().empty()) {
        problem = game->FatalDataError();
        return nullptr;
    }
    return game;
}

void PassGameEvents(const CGameMain& game, const GameEvents& events) {
    for (const GameEvents::Sound& sound : events.sounds) {
        if (sound.start) {
            StartSound(game.TrackHandle(sound.track), sound.mode, 1);
        } else {
            StopSound(game.TrackHandle(sound.track));
        }
    }
    for (const GameEvents::Roll& roll : events.rolls) {
        NoteRandom(roll.max, roll.result);
    }
    for (const std::string& warning : events.warnings) {
        LogWarning("%s", warning.c_str());
    }
}

// game_ is declared before state_, so it already holds the rules when NewState is called.
GameSession::GameSession(std::unique_ptr<const CGameMain> game, std::uint64_t seed)
    : game_(std::move(game)), state_(game_->NewState(seed)) {
    PassEvents();
}

GameSession::~GameSession() = default;

bool GameSession::ShowingLogo() const {
    return game_->ShowingLogo(state_);
}

void GameSession::Frame(const InputFrame& input) {
    // Recorded inputs go ahead of this frame's own and are used once: two of them make FrameInputs
    // three long here and one long in the next frame.
    frameInputs_.assign(recorded_.begin(), recorded_.end());
    recorded_.clear();
    frameInputs_.push_back(input);
    game_->Tick(state_, input, drawing_ ? &picture_ : nullptr);
    PassEvents();
    if (drawing_) {
        ShowPicture(picture_);
    }
    if (snapshots_) {
        game_->FillSnapshot(state_, snapshot_);
    }
}

void GameSession::PassEvents() {
    PassGameEvents(*game_, state_.events);
    std::swap(events_, state_.events); // the session's keep their buffers from frame to frame
    state_.events.Clear();
}

void GameSession::ReplaceState(const GameState& state) {
    // Compared before the assignment, while state_ still holds the music the session has been
    // playing.
    const bool sameMusic = SameMusic(state, state_);
    state_ = state;
    state_.events.Clear();
    if (!sameMusic) {
        ResyncMusic();
    }
}

void GameSession::ReplaceState(const GameState& state, const std::vector<InputFrame>& inputs) {
    ReplaceState(state);
    // Appended, so several replacements between two frames keep all their inputs in order.
    recorded_.insert(recorded_.end(), inputs.begin(), inputs.end());
}

void GameSession::Restart(std::uint64_t seed) {
    state_ = game_->NewState(seed); // which stops every track
    PassEvents();
}

void GameSession::BackToTitle() {
    game_->BackToTitle(state_);
    PassEvents();
}

void GameSession::ResyncMusic() const {
    for (int track = 0; track < kTrackCount; ++track) {
        StopSound(game_->TrackHandle(track));
    }
    for (int track = 0; track < kTrackCount; ++track) {
        if (state_.TrackPlaying(track) != 1) {
            continue;
        }
        // With the clock at 600 and a track started at frame 480, 120 frames have passed, so the
        // track starts 2.0 seconds in.
        const TrackClock& clock = state_.tracks[static_cast<std::size_t>(track)];
        // A frame is a sixtieth of a second of the track; a loop wraps on the platform.
        const double seconds = static_cast<double>(state_.clock - clock.startFrame) / 60.0;
        StartSoundAt(game_->TrackHandle(track), clock.looped ? kPlayLoop : kPlayOnce, seconds);
    }
}
