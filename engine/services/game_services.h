#pragma once
// The game-services client: signing the local user in, achievements (progress and incremental steps),
// leaderboard scores and their loads, and the platform's own achievements and leaderboards screens.
//
// Every operation that has a callback is asynchronous: the callback never runs inside the call that made the
// request, but later, on the main thread, from the App's queue of posted callbacks. A caller whose object may
// be gone by then wraps its callback with engine::whileAlive, so that a late answer is dropped instead of
// reaching a dead object.
//
// One client serves the whole run; the app installs the local one, tests install a recording fake. Until
// one is installed, client() is a client that nobody can sign in to.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine::services {

// How a score load is asked for: which rows of which collection over which span.
enum class ScoreStart { TopScores, PlayerCentered };
enum class ScoreCollection { Public, Social };
enum class ScoreTimeSpan { Daily, Weekly, AllTime };
struct ScoreQuery {
    ScoreStart start = ScoreStart::PlayerCentered;
    int rows = 1;
    ScoreCollection collection = ScoreCollection::Public;
    ScoreTimeSpan span = ScoreTimeSpan::AllTime;
    bool operator==(const ScoreQuery&) const = default;
};

// What a score load brings back: whether it succeeded, and the local user's own score when the user has one
// on that leaderboard.
struct ScoreResult {
    bool ok = false;
    std::optional<std::int64_t> playerScore;
};

using Done = std::function<void(bool success)>;
using ScoresLoaded = std::function<void(const ScoreResult&)>;

class GameServices {
public:
    virtual ~GameServices() = default;

    // Makes the client ready for the other calls; calling it again does nothing.
    virtual void activate() = 0;

    // The local user.
    virtual bool isAuthenticated() const = 0;
    // "" while nobody is authenticated.
    virtual std::string displayName() const = 0;
    // Asks the platform to authenticate the local user; `done` hears whether it succeeded.
    virtual void authenticate(Done done) = 0;

    // Achievements: progress in percent (100 unlocks), and steps of an incremental one.
    virtual void reportProgress(const std::string& achievementId, double progress, Done done) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int steps, Done done) = 0;

    // Leaderboards.
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
    virtual void loadScores(const std::string& leaderboardId, const ScoreQuery& query, ScoresLoaded done) = 0;

    // The platform's own screens (all leaderboards in one).
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;
    // The texts of screens that the client draws itself, in the game's language, by their names (see the
    // client's own list); a name left out keeps its default. A platform whose screens follow the device's
    // language ignores them.
    virtual void setScreenTexts(const std::map<std::string, std::string>& texts) { (void)texts; }
};

// The client of the run.
GameServices& client();
// Installs `services` as the client, replacing any before it; nullptr goes back to the client nobody can
// sign in to. Returns the client installed.
GameServices* install(std::unique_ptr<GameServices> services);

// Runs `f` on the main thread at the start of the next frame of the running App; without one it is dropped.
// The implementations deliver every callback through this.
void deliverLater(std::function<void()> f);

// The platform's own notice of an achievement that a report has just unlocked. An implementation calls
// noticeUnlocked, on the main thread, when the answer of the report that unlocked it arrives; the listener
// the game has set (the screen that shows such notices) hears the achievement's id and title. One listener
// at a time: setting one replaces the one before and returns its token, which clearUnlockListener takes so
// that a screen that goes removes only its own.
using UnlockListener = std::function<void(const std::string& achievementId, const std::string& title)>;
int setUnlockListener(UnlockListener listener);
void clearUnlockListener(int token);
void noticeUnlocked(const std::string& achievementId, const std::string& title);

} // namespace engine::services
