/*
 * Measures how much expected value a player's choices gave up against the best play of one turn,
 * and sums this up per player. Each decision is valued by judge() with an exact solver for its
 * turn points; the two resulting figures are stored in the Decision, so summarize(), the JSON and
 * the text work from them without valuing the throw again. A Record can be written to JSON and
 * read back with checks, while summaries are only written out. The solvers are made on first use
 * and shared by all callers.
 */
#include "dice/optimum/review.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace review {

namespace {

// One solver per residue, solved under the lock, so threads asking for the same residue at once
// wait for a single solve. The returned reference outlives the lock: entries are never removed,
// and the map holds pointers to the solvers.
const optimum::Solver& solver(int residue) {
    static std::mutex m;
    static std::map<int, std::unique_ptr<optimum::Solver>> solved;
    std::lock_guard<std::mutex> lock(m);
    auto& s = solved[residue];
    // A null entry is either new or left by a solve that threw, so the next call tries again.
    if (!s) {
        s = std::make_unique<optimum::Solver>(residue);
    }
    return *s;
}

double wholeTurn() {
    static const double v = solver(0).throwing(0, 6);
    return v;
}

using engine::json::Value;
using engine::json::View;

Value countsJson(const optimum::Counts& c) {
    return Value(std::vector<int>(c.begin(), c.end()));
}

// Reverses countsJson. On false, c may already be partly overwritten, so the caller must drop it.
bool readCounts(const View& j, optimum::Counts& c) {
    if (!j.isArray() || j.size() != 6) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!j[i].isInteger() || j[i].get<int>() < 0 || j[i].get<int>() > 6) {
            return false;
        }
        c[i] = j[i].get<int>();
    }
    return rules::countOf(c) <= 6;
}

Value decisionJson(const Decision& d) {
    Value j = Value::object();
    j.set("player", d.player);
    j.set("turn", d.turn);
    j.set("thrown", countsJson(d.thrown));
    j.set("points", d.points);
    j.set("taken", countsJson(d.taken));
    j.set("throwOn", d.throwOn);
    j.set("best", d.best);
    j.set("made", d.made);
    return j;
}

} // namespace

Decision judge(int player, int turn, const optimum::Counts& thrown, int points, const optimum::Counts& taken,
               bool throwOn) {
    Decision d;
    d.player = player;
    d.turn = turn;
    d.thrown = thrown;
    d.points = points;
    d.taken = taken;
    d.throwOn = throwOn;
    const int n = rules::countOf(thrown);
    // Selection values are multiples of 50, so `after` keeps the residue of `points` and one
    // solver serves both figures: 375 points use residue 25, and so does 375 + 100.
    const optimum::Solver& s = solver(points % 50);
    d.best = optimum::advise(s, thrown, points).expected;
    const int after = points + rules::selectionValue(taken, n);
    const int taken_n = rules::countOf(taken);
    // A wish to throw on with a selection that does not allow it is valued as a bank.
    if (throwOn && rules::allowsThrow(taken, n)) {
        d.made = s.value(after, taken_n == n ? 6 : n - taken_n);
    } else {
        d.made = optimum::banked(after);
    }
    return d;
}

std::vector<PlayerSummary> summarize(const Record& r) {
    std::vector<PlayerSummary> out(r.names.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].name = r.names[i];
        // Missing entries count as 0, since a Record built in memory has not passed the length
        // checks of fromJson.
        out[i].turns = i < r.turns.size() ? r.turns[i] : 0;
        out[i].banked = i < r.banked.size() ? r.banked[i] : 0;
    }
    for (const Decision& d : r.decisions) {
        if (d.player < 0 || static_cast<std::size_t>(d.player) >= out.size()) {
            continue;
        }
        PlayerSummary& p = out[static_cast<std::size_t>(d.player)];
        ++p.decisions;
        // A negative difference counts as nothing given away, so one decision cannot offset the
        // loss of another.
        const double g = std::max(0.0, d.givenAway());
        p.givenAway += g;
        // A loss below the tolerance still adds to the total above, but the decision counts as
        // best and is not listed.
        if (g < bestTolerance) {
            ++p.bestChosen;
        } else {
            p.costliest.push_back(d);
        }
    }
    for (PlayerSummary& p : out) {
        // Sorting comes before the cut to three; equal losses stay in recorded order.
        std::stable_sort(p.costliest.begin(), p.costliest.end(),
                         [](const Decision& a, const Decision& b) { return a.givenAway() > b.givenAway(); });
        if (p.costliest.size() > 3) {
            p.costliest.resize(3);
        }
        // Luck is what the choices do not explain. Were a whole turn worth 500, three turns with
        // 120 given away would expect 1380, and 1500 banked would mean luck of +120.
        p.expected = p.turns * wholeTurn() - p.givenAway;
        p.luck = p.banked - p.expected;
    }
    return out;
}

Value toJson(const Record& r) {
    Value j = Value::object();
    j.set("names", r.names);
    j.set("game", r.game);
    j.set("turns", r.turns);
    j.set("banked", r.banked);
    Value decisions = Value::array();
    for (const Decision& d : r.decisions) {
        decisions.push(decisionJson(d));
    }
    j.set("decisions", std::move(decisions));
    return j;
}

// Gives a whole Record or nothing: a json::Error while reading also ends in nullopt. The best and
// made figures are taken as stored, not worked out again.
std::optional<Record> fromJson(const View& j) {
    if (!j.isObject()) {
        return std::nullopt;
    }
    Record r;
    try {
        // Names must be read before the decisions, whose player indices are checked against their
        // number.
        r.names = j.at("names").get<std::vector<std::string>>();
        r.game = j.at("game").get<std::string>();
        r.turns = j.at("turns").get<std::vector<int>>();
        r.banked = j.at("banked").get<std::vector<int>>();
        for (const View& x : j.at("decisions").elements()) {
            Decision d;
            d.player = x.at("player").get<int>();
            d.turn = x.at("turn").get<int>();
            d.points = x.at("points").get<int>();
            d.throwOn = x.at("throwOn").get<bool>();
            d.best = x.at("best").get<double>();
            d.made = x.at("made").get<double>();
            if (!readCounts(x.at("thrown"), d.thrown) || !readCounts(x.at("taken"), d.taken) ||
                d.player < 0 || static_cast<std::size_t>(d.player) >= r.names.size()) {
                return std::nullopt;
            }
            r.decisions.push_back(d);
        }
    } catch (const engine::json::Error&) {
        return std::nullopt;
    }
    // Names, turns and banked points are matched by player index, so their lengths must agree.
    if (r.turns.size() != r.names.size() || r.banked.size() != r.names.size()) {
        return std::nullopt;
    }
    return r;
}

Value toJson(const std::vector<PlayerSummary>& s) {
    Value out = Value::array();
    for (const PlayerSummary& p : s) {
        Value c = Value::array();
        for (const Decision& d : p.costliest) {
            // The listed decisions carry the recorded fields plus two derived ones, the loss and
            // the dice as text.
            Value x = decisionJson(d);
            x.set("givenAway", d.givenAway());
            x.set("dice", diceText(d));
            c.push(std::move(x));
        }
        Value one = Value::object();
        one.set("name", p.name);
        one.set("decisions", p.decisions);
        one.set("bestChosen", p.bestChosen);
        one.set("givenAway", p.givenAway);
        one.set("costliest", std::move(c));
        one.set("turns", p.turns);
        one.set("banked", p.banked);
        one.set("expected", p.expected);
        one.set("luck", p.luck);
        out.push(std::move(one));
    }
    return out;
}

std::string diceText(const Decision& d) {
    // The thrown faces from one to six, each taken die in brackets.
    std::string s;
    for (int f = 0; f < 6; ++f) {
        const int n = d.thrown[static_cast<std::size_t>(f)];
        const int t = d.taken[static_cast<std::size_t>(f)];
        for (int i = 0; i < n; ++i) {
            if (!s.empty()) {
                s += ' ';
            }
            // Equal dice are interchangeable, so the first t of a face get the brackets: two ones
            // and a three with a single one taken give [1] 1 3.
            s += i < t ? "[" + std::to_string(f + 1) + "]" : std::to_string(f + 1);
        }
    }
    return s;
}

std::string text(const std::vector<PlayerSummary>& s) {
    std::ostringstream out;
    char buf[256];
    for (const PlayerSummary& p : s) {
        out << p.name << ":\n";
        // A player without decisions shows 100 %, which avoids dividing by zero. The name goes
        // straight to the stream, so its length cannot cut off a line in the fixed buffer.
        std::snprintf(
            buf, sizeof buf, "  given away %.1f expected points in %d decisions, best chosen %d (%.0f %%)\n",
            p.givenAway, p.decisions, p.bestChosen, p.decisions ? 100.0 * p.bestChosen / p.decisions : 100.0);
        out << buf;
        for (const Decision& d : p.costliest) {
            std::snprintf(buf, sizeof buf, "  turn %d, %d points, %s, %s: %.1f (best %.1f, made %.1f)\n",
                          d.turn, d.points, diceText(d).c_str(), d.throwOn ? "threw on" : "banked",
                          d.givenAway(), d.best, d.made);
            out << buf;
        }
        std::snprintf(buf, sizeof buf, "  banked %d in %d turns, own choices average %.1f, luck %+.1f\n",
                      p.banked, p.turns, p.expected, p.luck);
        out << buf;
    }
    return out.str();
}

} // namespace review
