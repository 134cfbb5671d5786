#pragma once
// A game-services client for tests: it records every call in order and holds every callback until the test
// completes it, with success or failure, with or without a score, and as late as the test likes. A completed
// callback is posted to the running App like a real answer, so it arrives at the start of the next frame.

#include "engine/services/game_services.h"

#include <deque>
#include <vector>

namespace engine::services {

class RecordingGameServices : public GameServices {
public:
    // One call as the game made it. `op` is "activate", "authenticate", "progress", "increment", "score",
    // "load", "achievementsUI" or "leaderboardUI".
    struct Call {
        std::string op{};
        std::string id{}; // achievement or leaderboard
        double progress = 0;
        int steps = 0;
        std::int64_t score = 0;
        ScoreQuery query{};
        bool operator==(const Call&) const = default;
    };

    void activate() override;
    bool isAuthenticated() const override { return authenticated; }
    std::string displayName() const override { return authenticated ? name : std::string(); }
    void authenticate(Done done) override;
    void reportProgress(const std::string& achievementId, double progress, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
    void loadScores(const std::string& leaderboardId, const ScoreQuery& query, ScoresLoaded done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

    // The oldest authentication still waiting: a success also authenticates the user. False when none waits.
    bool completeSignIn(bool success);
    // The oldest load of `leaderboardId` still waiting. False when none waits.
    bool completeScoreLoad(const std::string& leaderboardId, bool success,
                           std::optional<std::int64_t> playerScore);
    // Every report still waiting.
    void completeReports(bool success);

    std::size_t pendingSignIns() const { return signIns_.size(); }
    std::size_t pendingLoads() const { return loads_.size(); }

    // The calls of one kind, or all of them.
    std::vector<Call> callsOf(const std::string& op) const;
    // The reports only (progress, increment, score), in order.
    std::vector<Call> reports() const;

    std::vector<Call> calls;
    bool authenticated = false;
    std::string name = "Ada Lovelace";

private:
    struct Load {
        std::string id;
        ScoresLoaded done;
    };
    std::deque<Done> signIns_;
    std::deque<Load> loads_;
    std::vector<Done> reports_;
};

} // namespace engine::services
