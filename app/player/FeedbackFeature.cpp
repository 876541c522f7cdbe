/*
 * Passes a game frame's snapshot and events to Feedback with the player's settings.
 */
#include "app/player/FeedbackFeature.h"

#include "app/session/GameSession.h"

void FeedbackFeature::AfterGame(int /*frame*/, const GameSession& session) {
    feedback_.AfterGame(session.Snapshot(), session.Events(), context_.settings);
}
