#include "engine/services/game_services.h"

#include "engine/app/app.h"

#include <utility>

namespace engine::services {

namespace {

// The client before one is installed: nobody is signed in, authentication fails, reports and loads are
// refused. Its answers come later like any client's.
class NoGameServices : public GameServices {
public:
    void activate() override {}
    bool isAuthenticated() const override { return false; }
    std::string displayName() const override { return {}; }
    void authenticate(Done done) override { refuse(std::move(done)); }
    void reportProgress(const std::string&, double, Done done) override { refuse(std::move(done)); }
    void incrementAchievement(const std::string&, int, Done done) override { refuse(std::move(done)); }
    void reportScore(std::int64_t, const std::string&, Done done) override { refuse(std::move(done)); }
    void loadScores(const std::string&, const ScoreQuery&, ScoresLoaded done) override {
        if (done) {
            deliverLater([done = std::move(done)] { done(ScoreResult{}); });
        }
    }
    void showAchievementsUI() override {}
    void showLeaderboardUI() override {}

private:
    static void refuse(Done done) {
        // Callbacks are optional, and calling an empty std::function would throw.
        if (done) {
            deliverLater([done = std::move(done)] { done(false); });
        }
    }
};

// Built on first use and never left null, which client() relies on when it dereferences.
std::unique_ptr<GameServices>& installed() {
    static std::unique_ptr<GameServices> services = std::make_unique<NoGameServices>();
    return services;
}

} // namespace

GameServices& client() {
    return *installed();
}

// Null brings the refusing client back. The previous client is destroyed here, so references from
// client() must not be kept across this call; the returned pointer stays owned here.
GameServices* install(std::unique_ptr<GameServices> services) {
    installed() = services ? std::move(services) : std::make_unique<NoGameServices>();
    return installed().get();
}

void deliverLater(std::function<void()> f) {
    // Without an app the call is dropped, so its callback never runs.
    if (hasApp()) {
        app().post(std::move(f));
    }
}

namespace {
struct Listener {
    UnlockListener heard;
    int token = 0;
};
Listener& listener() {
    static Listener l;
    return l;
}
} // namespace

int setUnlockListener(UnlockListener heard) {
    static int tokens = 0;
    // Tokens start at 1, leaving 0 for no listener.
    listener() = {std::move(heard), ++tokens};
    return tokens;
}

void clearUnlockListener(int token) {
    // A late clear cannot remove a successor: if a second listener got token 2, clearing token 1
    // changes nothing.
    if (listener().token == token) {
        listener() = {};
    }
}

void noticeUnlocked(const std::string& achievementId, const std::string& title) {
    // A copy: the listener may replace itself while it runs.
    if (UnlockListener heard = listener().heard) {
        heard(achievementId, title);
    }
}

} // namespace engine::services
