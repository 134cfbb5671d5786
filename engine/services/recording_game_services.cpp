/*
 * Records the calls made on it in order and holds their callbacks until a test decides the
 * outcome. Sign-ins, score loads and reports wait in separate lists: a sign-in is completed oldest
 * first, a load by its leaderboard, and the waiting reports together. Completing one posts its
 * callback through deliverLater, so the caller hears it a frame later, as with a real client.
 */
#include "engine/services/recording_game_services.h"

#include <algorithm>
#include <utility>

namespace engine::services {

void RecordingGameServices::activate() {
    calls.push_back({.op = "activate"});
}

void RecordingGameServices::authenticate(Done done) {
    calls.push_back({.op = "authenticate"});
    // An empty callback is queued too, so that completeSignIn still finds one entry for each
    // request.
    signIns_.push_back(std::move(done));
}

void RecordingGameServices::reportProgress(const std::string& achievementId, double progress, Done done) {
    calls.push_back({.op = "progress", .id = achievementId, .progress = progress});
    // Progress, increments and scores share this list, which completeReports empties in one go.
    reports_.push_back(std::move(done));
}

void RecordingGameServices::incrementAchievement(const std::string& achievementId, int steps, Done done) {
    calls.push_back({.op = "increment", .id = achievementId, .steps = steps});
    reports_.push_back(std::move(done));
}

void RecordingGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
    calls.push_back({.op = "score", .id = leaderboardId, .score = score});
    reports_.push_back(std::move(done));
}

void RecordingGameServices::loadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                       ScoresLoaded done) {
    calls.push_back({.op = "load", .id = leaderboardId, .query = query});
    loads_.push_back({leaderboardId, std::move(done)});
}

void RecordingGameServices::showAchievementsUI() {
    calls.push_back({.op = "achievementsUI"});
}

void RecordingGameServices::showLeaderboardUI() {
    calls.push_back({.op = "leaderboardUI"});
}

// Answers the oldest waiting sign-in; false means that none was waiting.
bool RecordingGameServices::completeSignIn(bool success) {
    if (signIns_.empty()) {
        return false;
    }
    Done done = std::move(signIns_.front());
    signIns_.pop_front();
    // Changes at once, before the callback is delivered. A failure leaves an earlier sign-in
    // standing.
    authenticated = authenticated || success;
    if (done) {
        deliverLater([done = std::move(done), success] { done(success); });
    }
    return true;
}

bool RecordingGameServices::completeScoreLoad(const std::string& leaderboardId, bool success,
                                              std::optional<std::int64_t> playerScore) {
    // Finds the earliest load waiting for this leaderboard, so two loads of the same one are
    // answered in the order they were made.
    auto it =
        std::find_if(loads_.begin(), loads_.end(), [&](const Load& l) { return l.id == leaderboardId; });
    if (it == loads_.end()) {
        return false;
    }
    // Taken out before the erase, which destroys the entry.
    ScoresLoaded done = std::move(it->done);
    loads_.erase(it);
    if (done) {
        // A failed load carries no score, even if the test passed one.
        ScoreResult result{success, success ? playerScore : std::nullopt};
        deliverLater([done = std::move(done), result] { done(result); });
    }
    return true;
}

void RecordingGameServices::completeReports(bool success) {
    std::vector<Done> waiting;
    // Emptying the list first means that a report is answered once, and that reports made by these
    // callbacks wait for the next completion.
    waiting.swap(reports_);
    for (Done& done : waiting) {
        if (done) {
            deliverLater([done = std::move(done), success] { done(success); });
        }
    }
}

// Copies the calls whose op matches exactly, in the order they were made.
std::vector<RecordingGameServices::Call> RecordingGameServices::callsOf(const std::string& op) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.op == op; });
    return out;
}

// Completing reports does not remove them from calls, so answered ones are included here.
std::vector<RecordingGameServices::Call> RecordingGameServices::reports() const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [](const Call& c) { return c.op == "progress" || c.op == "increment" || c.op == "score"; });
    return out;
}

} // namespace engine::services
