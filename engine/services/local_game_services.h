#pragma once
// The game services of the desktop build, with no server: the local user is the computer's account, and its
// achievements and leaderboard scores are kept in a JSON file of the data folder. Its achievements and
// leaderboards screens are windows drawn by the game itself, above every scene.
//
// Answers come at the start of the next frame, as a server's would come later. Reports made while nobody is
// signed in are refused (their callbacks hear false), as a platform refuses a player it does not know.

#include "engine/core/ref.h"
#include "engine/services/game_services.h"

#include <filesystem>
#include <map>
#include <vector>

namespace engine::services {

struct AchievementDef {
    std::string id;
    std::string title;
    int totalSteps = 0; // steps an incremental achievement needs; 0 for one unlocked by progress
};
struct LeaderboardDef {
    std::string id;
    std::string title;
};
struct Catalogue {
    std::vector<AchievementDef> achievements;
    std::vector<LeaderboardDef> leaderboards;
};

class LocalGameServices : public GameServices {
public:
    // The file is read at once (engine::platform::readJsonFile: no link followed, a size and a nesting cap);
    // a damaged one is set aside as file + ".bad" and the profile starts empty, one that cannot be read at
    // all is left as it is and never written over in this run. Both are logged. Entries of ids this build
    // does not know, and members it does not know, are kept through every write.
    LocalGameServices(Catalogue catalogue, std::filesystem::path file,
                      std::string userName = localUserName());
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void activate() override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string displayName() const override { return authenticated_ ? userName_ : std::string(); }
    void authenticate(Done done) override;
    void reportProgress(const std::string& achievementId, double progress, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
    void loadScores(const std::string& leaderboardId, const ScoreQuery& query, ScoresLoaded done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;
    // Names: "achievements" and "leaderboards" (the screens' titles), "unlockedCount" (after "3 / 24" in
    // the header), "unlocked" and "locked" (an achievement's state), "close", "noScore" (a leaderboard
    // without a score), and "title:" followed by an achievement's or a leaderboard's id for its title.
    void setScreenTexts(const std::map<std::string, std::string>& texts) override { texts_ = texts; }

    // The computer's user: the full name of the account (the first field of its GECOS entry), else the login
    // name, else $USER; "" when none of them is known.
    static std::string localUserName();

    struct Progress {
        int steps = 0;
        double percent = 0;
        bool unlocked = false;
        bool operator==(const Progress&) const = default;
    };
    // What the profile holds; nullopt for an unknown id or a leaderboard without a score.
    std::optional<Progress> achievement(const std::string& id) const;
    std::optional<std::int64_t> score(const std::string& leaderboardId) const;
    // The screen shown now: 0 none, 1 achievements, 2 leaderboards.
    int screenShown() const { return screen_; }
    void closeScreen() { screen_ = 0; }

private:
    void load();
    void save();
    void drawScreens();
    // The text of a name of setScreenTexts, else its English default.
    std::string text(const std::string& name, const std::string& fallback) const;
    void drawAchievements(float s, float w, float h);
    void drawLeaderboards(float s, float w, float h);
    const AchievementDef* findAchievement(const std::string& id) const;
    const LeaderboardDef* findLeaderboard(const std::string& id) const;

    Catalogue catalogue_;
    std::filesystem::path file_;
    std::string userName_;
    bool authenticated_ = false;
    bool mustNotOverwrite_ = false;
    // The file's text as last read or written, so that a write keeps what this build does not understand.
    std::string kept_;
    std::map<std::string, Progress> achievements_;
    std::map<std::string, std::int64_t> scores_;
    int screen_ = 0;
    int overlay_ = 0;
    std::map<std::string, std::string> texts_;
    Lifetime lifetime_;
};

} // namespace engine::services
