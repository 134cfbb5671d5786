/*
 * Keeps one player's achievements and best scores in memory, answers requests from there and
 * writes the profile back to its JSON file after an accepted report. Construction reads the file
 * and registers an overlay that draws the screen chosen by screen_, from the same maps that the
 * reports change. Reports are checked against the catalogue and the sign-in state before they
 * touch achievements_ or scores_. Sign-in takes effect when its posted callback runs, so a report
 * made right after the first authenticate call is still refused. When an existing file can be
 * neither used nor renamed aside, mustNotOverwrite_ leaves changes in memory alone.
 */
#include "engine/services/local_game_services.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/platform/data_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace engine::services {

namespace {

// A profile of 26 entries takes a few kilobytes; anything far larger is not one.
constexpr std::size_t maxFileSize = 1 << 20;
// Window ids of the two screens, apart from the ids the scenes use for their own windows.
constexpr int achievementsWindow = 9101;
constexpr int leaderboardsWindow = 9102;

// The notice comes with the answer of the report that unlocked the achievement, as a platform shows its own.
void announce(const AchievementDef& def) {
    // The id and title are copied into the callback because the client that owns the catalogue may
    // be gone by the next frame.
    deliverLater([id = def.id, title = def.title] { noticeUnlocked(id, title); });
}

// Posts the result of a request. An empty callback is dropped here, since calling an empty
// std::function would throw a frame later. The posted function holds no pointer to the client, so
// it can still be delivered after the client is destroyed.
void answer(Done done, bool success) {
    if (done) {
        deliverLater([done = std::move(done), success] { done(success); });
    }
}

} // namespace

std::string LocalGameServices::localUserName() {
    if (const passwd* pw = ::getpwuid(::getuid())) {
        if (pw->pw_gecos) {
            std::string full = pw->pw_gecos;
            // Keeps what stands before the first comma: "Player One,Room 5,," gives "Player One".
            // Without a comma, find returns npos and substr keeps the whole text.
            full = full.substr(0, full.find(','));
            if (!full.empty()) {
                return full;
            }
        }
        if (pw->pw_name && *pw->pw_name) {
            return pw->pw_name;
        }
    }
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The catalogue has to be in place before load() runs, because load() looks up each id of the file
// in it. The overlay comes last, so drawing starts from a loaded profile.
LocalGameServices::LocalGameServices(Catalogue catalogue, std::filesystem::path file, std::string userName)
    : catalogue_(std::move(catalogue)), file_(std::move(file)), userName_(std::move(userName)) {
    load();
    overlay_ = gui::addLastingOverlay([this] { drawScreens(); },
                                      [this] {
                                          // The back key closes the achievements or leaderboards screen.
                                          if (screen_ == 0) {
                                              // With no screen open the key is reported as not
                                              // used here.
                                              return false;
                                          }
                                          screen_ = 0;
                                          return true;
                                      });
}

LocalGameServices::~LocalGameServices() {
    // Both overlay callbacks hold this, so they must go before the members they read.
    gui::removeOverlay(overlay_);
}

// A linear search in which the first of two equal ids wins. The pointer leads into catalogue_,
// which does not change after construction, so it holds as long as the client does; null means an
// unknown id.
const AchievementDef* LocalGameServices::findAchievement(const std::string& id) const {
    for (const auto& a : catalogue_.achievements) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

const LeaderboardDef* LocalGameServices::findLeaderboard(const std::string& id) const {
    for (const auto& l : catalogue_.leaderboards) {
        if (l.id == id) {
            return &l;
        }
    }
    return nullptr;
}

void LocalGameServices::load() {
    using Status = platform::DataFileRead::Status;
    // The nesting cap comes before the parse: a document of 200,000 nested brackets would otherwise overflow
    // the stack in the recursive copies and destructors of the parsed value.
    platform::DataFileRead read = platform::readJsonFile(file_, maxFileSize);
    // No file yet: the profile starts empty and mustNotOverwrite_ stays false, so the first save
    // creates the file.
    if (read.status == Status::Missing) {
        return;
    }
    if (read.status == Status::Unreadable) {
        // Out of reach for now, not damaged: writing a fresh profile over it would lose the player's.
        mustNotOverwrite_ = true;
        logError("game services: cannot read " + read.error +
                 "; the profile starts empty and this run will not write over the file");
        return;
    }
    // From here an empty problem means the file is usable. The checks below fill it at the first
    // fault they find, and the end of the function then sets the file aside.
    std::string problem = read.error;
    if (read.status == Status::Read) {
        // Each entry is checked. An entry of an id the build does not know (another build's, or a damaged
        // key) is not used but kept, with every member it has, for the next write.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(read.bytes, nullptr, false);
        // With exceptions turned off, a syntax error comes back as a discarded value instead of
        // being thrown.
        if (j.is_discarded() || !j.is_object()) {
            problem = file_.string() + ": not a JSON object";
        } else {
            // A missing section reads as an empty object, so a file with scores alone is accepted.
            const auto& a = j.value("achievements", nlohmann::ordered_json::object());
            const auto& l = j.value("leaderboards", nlohmann::ordered_json::object());
            if (!a.is_object() || !l.is_object()) {
                problem = file_.string() + ": \"achievements\" and \"leaderboards\" must be objects";
            }
            for (auto it = a.begin(); problem.empty() && a.is_object() && it != a.end(); ++it) {
                const AchievementDef* def = findAchievement(it.key());
                const nlohmann::ordered_json& e = it.value();
                // Types are tested before the typed reads below, because value() throws when a
                // member exists with another type. A missing member passes, as its stand-by value
                // has the right type: {"steps": 3} reads as 3 steps, 0 percent, locked.
                if (!e.is_object() || !e.value("steps", nlohmann::ordered_json(0)).is_number_integer() ||
                    !e.value("percent", nlohmann::ordered_json(0.0)).is_number() ||
                    !e.value("unlocked", nlohmann::ordered_json(false)).is_boolean()) {
                    problem = file_.string() + ": achievement \"" + it.key() +
                              "\" is not {steps, percent, unlocked}";
                    break;
                }
                // The shape test comes before this skip, so a malformed entry makes the file
                // unusable even when its id is unknown.
                if (!def) {
                    continue;
                }
                Progress p;
                // Steps are held to the current catalogue: 14 stored steps of an achievement that
                // now needs 10 become 10. The inner max keeps the upper bound from falling below
                // 0, since std::clamp requires ordered bounds.
                p.steps = std::clamp(e.value("steps", 0), 0, std::max(def->totalSteps, 0));
                const double percent = e.value("percent", 0.0);
                p.percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
                // Read as stored, not worked out from steps or percent, so an achievement stays
                // unlocked when its catalogue entry later asks for more steps.
                p.unlocked = e.value("unlocked", false);
                achievements_[it.key()] = p;
            }
            for (auto it = l.begin(); problem.empty() && l.is_object() && it != l.end(); ++it) {
                if (!it.value().is_number_integer()) {
                    problem = file_.string() + ": leaderboard \"" + it.key() + "\" holds no integer score";
                    break;
                }
                if (findLeaderboard(it.key())) {
                    scores_[it.key()] = it.value().get<std::int64_t>();
                }
            }
        }
        // The raw text is kept just for a file that passed, as save() uses it as the base of the
        // next write.
        if (problem.empty()) {
            kept_ = std::move(read.bytes);
        }
    }
    if (problem.empty()) {
        return;
    }
    // The loops may have stored some entries before they met the bad one; clearing both maps
    // avoids a half-loaded profile.
    achievements_.clear();
    scores_.clear();
    platform::SetAside aside = platform::setAside(file_);
    // Once the old file has been renamed, its path is free for a new profile. If the rename
    // failed, the player's data is still there and save() must leave it alone.
    mustNotOverwrite_ = !aside.kept;
    logError("game services: cannot use " + problem + "; " +
             (aside.kept ? "kept it as " + aside.kept->string() + " and started an empty profile"
                         : "it could not be renamed aside (" + aside.error +
                               "), the profile starts empty and this run will not write over it"));
}

// Runs after each accepted report and writes the complete profile, not just the change.
void LocalGameServices::save() {
    // Reports still update the maps in this state, so the screens show them for the rest of the
    // run.
    if (mustNotOverwrite_) {
        return;
    }
    // What the file held goes back as it was, with this build's entries brought up to date: members and
    // entries this build does not know are never dropped.
    nlohmann::ordered_json j = kept_.empty() ? nlohmann::ordered_json::object()
                                             : nlohmann::ordered_json::parse(kept_, nullptr, false);
    if (!j.is_object()) {
        j = nlohmann::ordered_json::object();
    }
    j["player"] = userName_;
    // The index operator adds a null member when there is none, and the test below turns that, or
    // a value of another type, into an object.
    nlohmann::ordered_json& a = j["achievements"];
    if (!a.is_object()) {
        a = nlohmann::ordered_json::object();
    }
    for (const auto& [id, p] : achievements_) {
        // An existing entry is updated in place, so its unknown members survive; a new id gets an
        // empty object first.
        nlohmann::ordered_json& e = a[id];
        if (!e.is_object()) {
            e = nlohmann::ordered_json::object();
        }
        e["steps"] = p.steps;
        e["percent"] = p.percent;
        e["unlocked"] = p.unlocked;
    }
    // ordered_json stores its members in a vector, so adding this one may move the others. The
    // reference a must not be used from here on.
    nlohmann::ordered_json& l = j["leaderboards"];
    if (!l.is_object()) {
        l = nlohmann::ordered_json::object();
    }
    for (const auto& [id, score] : scores_) {
        l[id] = score;
    }
    std::string text = j.dump(2) + "\n";
    // After a failed write the maps keep their values and kept_ its old text, so the next accepted
    // report tries again with everything so far.
    if (auto error = platform::writeDataFile(file_, text)) {
        logError("game services: cannot write " + file_.string() + ": " + *error);
        // The client can also be used without a running App, where there is no exit status to set.
        if (hasApp()) {
            app().setExitStatus(1);
        }
        return;
    }
    // Replaced after a successful write, so that kept_ matches what the file now holds.
    kept_ = std::move(text);
}

// Nothing is left to do, as the constructor has already read the file and registered the overlay.
void LocalGameServices::activate() {}

void LocalGameServices::authenticate(Done done) {
    // The computer's user is there or not; there is nobody to ask. The answer still comes later.
    deliverLater([this, alive = lifetime_.token(), done = std::move(done)] {
        // The client may be replaced between the request and the next frame. In that case its
        // members are not touched and the callback is not called.
        if (!*alive) {
            return;
        }
        // Succeeds when a user name is known. Once true it stays true, so a repeated request
        // cannot sign the player out.
        authenticated_ = authenticated_ || !userName_.empty();
        if (authenticated_) {
            logInfo("game services: signed in as " + userName_);
        }
        if (done) {
            done(authenticated_);
        }
    });
}

// Raises an achievement to the given percentage and unlocks it at 100. It is refused before
// sign-in, for an unknown id and for NaN or infinity; the unknown id alone is logged.
void LocalGameServices::reportProgress(const std::string& achievementId, double progress, Done done) {
    const AchievementDef* def = findAchievement(achievementId);
    if (!authenticated_ || !def || !std::isfinite(progress)) {
        if (!def) {
            logError("game services: no achievement \"" + achievementId + "\"");
        }
        answer(std::move(done), false);
        return;
    }
    Progress& p = achievements_[achievementId];
    // The earlier state is remembered so that the notice goes out once, on the change from locked
    // to unlocked, and not for later reports.
    const bool was = p.unlocked;
    // Progress does not go down: 25 after 40 leaves 40, and 130 counts as 100.
    p.percent = std::max(p.percent, std::clamp(progress, 0.0, 100.0));
    p.unlocked = p.unlocked || p.percent >= 100.0;
    if (p.unlocked && !was) {
        logInfo("game services: achievement unlocked: " + def->title);
        announce(*def);
    }
    save();
    // True means that the report was accepted; a failed write is logged by save() and does not
    // change the answer.
    answer(std::move(done), true);
}

// Adds steps to an achievement that counts them. Zero or negative steps are refused, and so is an
// achievement without a step total, which also keeps the division below from dividing by zero.
void LocalGameServices::incrementAchievement(const std::string& achievementId, int steps, Done done) {
    const AchievementDef* def = findAchievement(achievementId);
    if (!authenticated_ || !def || def->totalSteps <= 0 || steps <= 0) {
        if (!def || def->totalSteps <= 0) {
            logError("game services: no incremental achievement \"" + achievementId + "\"");
        }
        answer(std::move(done), false);
        return;
    }
    Progress& p = achievements_[achievementId];
    const bool was = p.unlocked;
    // Added in long long, because a large steps value could overflow int before the cap applies.
    // With 8 of 10 steps done, adding 5 gives min(13, 10) = 10.
    p.steps = static_cast<int>(std::min<long long>(static_cast<long long>(p.steps) + steps, def->totalSteps));
    // Percent follows from the steps: 3 of 12 gives 25.
    p.percent = 100.0 * p.steps / def->totalSteps;
    // The old flag is kept, so an achievement that reportProgress unlocked stays unlocked while
    // its steps are still short.
    p.unlocked = p.unlocked || p.steps >= def->totalSteps;
    if (p.unlocked && !was) {
        logInfo("game services: achievement unlocked: " + def->title);
        announce(*def);
    }
    save();
    answer(std::move(done), true);
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
    if (!authenticated_ || !findLeaderboard(leaderboardId)) {
        if (!findLeaderboard(leaderboardId)) {
            logError("game services: no leaderboard \"" + leaderboardId + "\"");
        }
        answer(std::move(done), false);
        return;
    }
    // A leaderboard keeps a player's best score.
    auto [it, fresh] = scores_.try_emplace(leaderboardId, score);
    // A first score is stored as it is, even when it is negative, rather than compared with a
    // default of 0. Later ones count when higher: after 500, a 300 leaves 500 and a 700 replaces
    // it.
    if (!fresh) {
        it->second = std::max(it->second, score);
    }
    save();
    answer(std::move(done), true);
}

void LocalGameServices::loadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                   ScoresLoaded done) {
    (void)query; // one player: every query finds the same row
    ScoreResult result;
    // A known leaderboard without a score is still a success; playerScore is then empty.
    result.ok = authenticated_ && findLeaderboard(leaderboardId) != nullptr;
    if (result.ok) {
        // The score is read now, not on delivery, so one reported later in the same frame is not
        // in this result.
        result.playerScore = score(leaderboardId);
    }
    if (done) {
        deliverLater([done = std::move(done), result] { done(result); });
    }
}

void LocalGameServices::showAchievementsUI() {
    // Replaces whichever screen was open, so the two do not show together. Before sign-in the
    // request opens nothing.
    screen_ = authenticated_ ? 1 : 0;
}

void LocalGameServices::showLeaderboardUI() {
    screen_ = authenticated_ ? 2 : 0;
}

// Tells an unknown id (nullopt) from a known one with no report yet, which gives a default
// Progress of zero steps, locked.
std::optional<LocalGameServices::Progress> LocalGameServices::achievement(const std::string& id) const {
    if (!findAchievement(id)) {
        return std::nullopt;
    }
    auto it = achievements_.find(id);
    return it == achievements_.end() ? Progress{} : it->second;
}

// scores_ holds catalogue ids alone, so an unknown id finds nothing and gives nullopt, just like a
// leaderboard without a score.
std::optional<std::int64_t> LocalGameServices::score(const std::string& leaderboardId) const {
    auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::string LocalGameServices::text(const std::string& name, const std::string& fallback) const {
    auto it = texts_.find(name);
    // An empty text counts as left out, so a label or button does not end up blank.
    return it == texts_.end() || it->second.empty() ? fallback : it->second;
}

void LocalGameServices::drawScreens() {
    if (screen_ == 0) {
        return;
    }
    const Vec2 size = screenSize();
    // Sized by the screen's shorter side, so the screens read alike at any resolution and either way up.
    const float s = std::min(size.x, size.y) / 720.0f;
    gui::Skin& skin = gui::skin();
    // A copy, not a reference: the windows replace the shared label and button styles, and what is
    // drawn afterwards needs the old ones back. The color is saved for the same reason.
    const gui::Skin before = skin;
    const Color tint = gui::color();
    if (screen_ == 1) {
        drawAchievements(s, size.x, size.y);
    } else {
        drawLeaderboards(s, size.x, size.y);
    }
    skin = before;
    gui::setColor(tint);
}

namespace {
// The colors of the close button, of unlocked achievements and scores, of entries not yet reached,
// and of headings.
constexpr Color bright{1, 1, 1, 1};
constexpr Color done{0.45f, 1, 0.45f, 1};
constexpr Color dim{0.7f, 0.7f, 0.72f, 1};
constexpr Color gold{1, 0.84f, 0.2f, 1};

// A style that shrinks a text too long for its place down to the smallest size still read at arm's length
// (12 pixels at 720 pixels of the shorter side), rather than running past the window.
gui::Style fitted(float size, float s, TextAlign align, bool wrap = false) {
    gui::Style st{static_cast<int>(size), align, wrap};
    st.shrinkToFit = true;
    st.minFontSize = static_cast<int>(std::ceil(12 * s));
    return st;
}
} // namespace

void LocalGameServices::drawAchievements(float s, float w, float h) {
    const Rect r{20 * s, 20 * s, w - 40 * s, h - 40 * s};
    const float titleBar = gui::titleBarHeight();
    // The body captures this function's locals by reference, so it relies on being run before the
    // function returns. Positions inside it are relative to the window, starting below the title
    // bar.
    gui::modalWindow(
        achievementsWindow, r,
        [&](int) {
            gui::Skin& skin = gui::skin();
            skin.label = fitted(30 * s, s, TextAlign::UpperCenter);
            gui::setColor(gold);
            int unlocked = 0;
            for (const auto& a : catalogue_.achievements) {
                unlocked += achievement(a.id).value_or(Progress{}).unlocked ? 1 : 0;
            }
            gui::label({10 * s, titleBar + 10 * s, r.width - 20 * s, 40 * s},
                       userName_ + "  -  " + std::to_string(unlocked) + " / " +
                           std::to_string(catalogue_.achievements.size()) + " " +
                           text("unlockedCount", "unlocked"));

            // Two columns on a landscape screen, one on a portrait one.
            const std::size_t columns = w >= h ? 2 : 1;
            const std::size_t n = catalogue_.achievements.size();
            // Rounded up, so the last column is the short one: 25 achievements in two columns give
            // (25 + 1) / 2 = 13, then 12.
            const std::size_t perColumn = (n + columns - 1) / columns;
            const float top = titleBar + 60 * s;
            // Leaves room for the close button, which begins 75 scaled units above the window's
            // bottom edge.
            const float bottom = r.height - 90 * s;
            // An empty catalogue would divide by zero here. The divisions by perColumn in the loop
            // are not reached then, as the loop has no rounds.
            const float line = perColumn ? (bottom - top) / static_cast<float>(perColumn) : 0;
            const float column = (r.width - 40 * s) / static_cast<float>(columns);
            // Text takes 62% of the row's height within limits. At a scale of 1, a row of 30 gives
            // 18.6, a row of 50 is held to 26 and a row of 15 is raised to 12.
            const float size = std::max(std::min(line * 0.62f, 26 * s), std::ceil(12 * s));
            for (std::size_t i = 0; i < n; ++i) {
                const AchievementDef& a = catalogue_.achievements[i];
                const Progress p = achievement(a.id).value_or(Progress{});
                // Fills downward first: with 13 to a column, index 15 lands in the second column,
                // third row.
                const std::size_t across = i / perColumn, down = i % perColumn;
                const float x = 20 * s + static_cast<float>(across) * column;
                const float y = top + static_cast<float>(down) * line;
                // Unlocked comes first, so a finished achievement shows its state and not its step
                // count. One without steps reads as locked, without its percentage.
                std::string state = p.unlocked ? text("unlocked", "unlocked")
                                    : a.totalSteps > 0
                                        ? std::to_string(p.steps) + " / " + std::to_string(a.totalSteps)
                                        : text("locked", "locked");
                gui::setColor(p.unlocked ? done : dim);
                skin.label = fitted(size, s, TextAlign::MiddleLeft);
                // The title gets 72% of the column and the state 26%; the remaining 2% separates
                // neighbouring columns.
                gui::label({x, y, column * 0.72f, line},
                           (p.unlocked ? "+ " : "- ") + text("title:" + a.id, a.title));
                skin.label = fitted(size, s, TextAlign::MiddleRight);
                gui::label({x + column * 0.72f, y, column * 0.26f, line}, state);
            }
            skin.button = fitted(30 * s, s, TextAlign::MiddleCenter);
            gui::setColor(bright);
            if (gui::button({r.width / 2 - 130 * s, r.height - 75 * s, 260 * s, 60 * s},
                            text("close", "Close"))) {
                // The rest of this pass still draws; the window is gone from the next one, when
                // drawScreens sees 0.
                screen_ = 0;
            }
        },
        text("achievements", "Achievements"));
}

void LocalGameServices::drawLeaderboards(float s, float w, float h) {
    // At most 760 scaled units wide and centred. A 1280 by 720 screen gives a width of 760
    // starting at x = 260; a 720 by 1280 one gives 680 starting at 20.
    const float width = std::min(760 * s, w - 40 * s);
    const Rect r{(w - width) / 2, 90 * s, width, h - 180 * s};
    const float titleBar = gui::titleBarHeight();
    gui::modalWindow(
        leaderboardsWindow, r,
        [&](int) {
            gui::Skin& skin = gui::skin();
            float y = titleBar + 16 * s;
            // A leaderboard takes 134 scaled units of height: 54 for its title and 80 for the row
            // with the name and score.
            for (const auto& l : catalogue_.leaderboards) {
                skin.label = fitted(34 * s, s, TextAlign::UpperLeft);
                gui::setColor(gold);
                gui::label({30 * s, y, r.width - 60 * s, 44 * s}, text("title:" + l.id, l.title));
                y += 54 * s;
                // Held as an optional, so that a score of 0 is shown as a score and not as a
                // missing one.
                const auto best = score(l.id);
                skin.label = fitted(30 * s, s, TextAlign::MiddleLeft);
                gui::setColor(best ? done : dim);
                // With a single local player, a stored score is in first place, hence the fixed
                // rank.
                gui::label({50 * s, y, r.width * 0.6f - 50 * s, 40 * s},
                           best ? "1.  " + userName_ : text("noScore", "no score yet"));
                skin.label = fitted(30 * s, s, TextAlign::MiddleRight);
                gui::label({r.width * 0.6f, y, r.width * 0.4f - 30 * s, 40 * s},
                           best ? std::to_string(*best) : std::string());
                y += 80 * s;
            }
            skin.button = fitted(30 * s, s, TextAlign::MiddleCenter);
            gui::setColor(bright);
            if (gui::button({r.width / 2 - 130 * s, r.height - 75 * s, 260 * s, 60 * s},
                            text("close", "Close"))) {
                screen_ = 0;
            }
        },
        text("leaderboards", "Leaderboards"));
}

} // namespace engine::services
