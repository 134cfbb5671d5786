// tambrel-tool dice-stats: throws the six dice of the real table scene many times, headless with real
// physics, through the table's own operations, and reports whether the dice are fair and how quickly they
// settle.
//
// Each throw: the dice set is reset for a fresh turn (pripravaPredDalsimHracom), hodKockami lifts all six
// dice, and after the lift each die is tapped (oznacKocku, the path of a person's tap) at its own moment
// within the next 0.4 s, as a finger sweeping over them would: a plain tap (the computer's release, a small
// random push), or with --swipe a swipe of random direction and speed. The throw has settled at the first
// frame after the last release in which no die moves; a die lying then without a face counts as unread, and
// a die whose top face then differs from the face it settled on counts as misread. From its release to the
// settle, each die's upper face (the nearest to straight up) is followed frame by frame: the number of
// times it changes tells whether a throw tumbles or merely drops.

#include "dice/die.h"
#include "dice/dieces.h"
#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tools/tambrel_tool/command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_dice_stats {

namespace {

constexpr float kKrok = 1.0f / 50;       // the frame step of the headless run, one physics step per frame
constexpr int kZdvih = 26;               // frames of the 0.5 s lift, and one more
constexpr int kRozptylUvolnenia = 20;    // releases spread over up to 0.4 s after the lift
constexpr int kNajviacSnimkov = 50 * 30; // a throw that has not settled in 30 s is given up

struct Options {
    long long throws = 0;
    std::uint64_t seed = 1;
    bool json = false;
    bool swipe = false;
};

template <class T> bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> parseOptions(const tool::Args& args, Options& o) {
    bool haveThrows = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--swipe") {
            o.swipe = true;
        } else if (a == "--throws" || a == "--seed") {
            if (i + 1 >= args.size()) {
                return "dice-stats: " + a + " needs a value";
            }
            const std::string& v = args[++i];
            if (a == "--throws") {
                if (!parseNumber(v, o.throws) || o.throws <= 0) {
                    return "dice-stats: --throws takes a positive whole number, not \"" + v + "\"";
                }
                haveThrows = true;
            } else if (!parseNumber(v, o.seed)) {
                return "dice-stats: --seed takes a whole number, not \"" + v + "\"";
            }
        } else {
            return "dice-stats: unknown argument \"" + a + "\"";
        }
    }
    if (!haveThrows) {
        return std::string("dice-stats: --throws N is missing");
    }
    return std::nullopt;
}

// Upper tail of the chi-square distribution with 5 degrees of freedom (six faces), in closed form:
// Q(5/2, x/2) = erfc(sqrt(x/2)) + sqrt(2/pi) e^(-x/2) (sqrt(x) + x^(3/2)/3).
double chiSquareP5(double x) {
    if (x <= 0) {
        return 1.0;
    }
    const double kPi = 3.14159265358979323846;
    double s = std::sqrt(x);
    return std::erfc(std::sqrt(x / 2)) + std::sqrt(2 / kPi) * std::exp(-x / 2) * (s + x * s / 3);
}

struct ChiSquare {
    double chi2 = 0;
    double p = 1;
};

ChiSquare test(const std::array<long long, 6>& counts) {
    long long n = 0;
    for (long long c : counts) {
        n += c;
    }
    ChiSquare r;
    if (n == 0) {
        return r;
    }
    double expected = static_cast<double>(n) / 6;
    for (long long c : counts) {
        double d = static_cast<double>(c) - expected;
        r.chi2 += d * d / expected;
    }
    r.p = chiSquareP5(r.chi2);
    return r;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least q of the values at or below it.
    auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Stol {
    engine::TableDesc desc;
    bool inside(engine::Vec3 p) const {
        return p.x >= desc.minX && p.x <= desc.maxX && p.z >= desc.minZ && p.z <= desc.maxZ &&
               p.y >= desc.floorY && p.y <= desc.roofY;
    }
};

// The face index a resting die shows on top by its orientation alone (its up direction within about 25
// degrees of a face's), or -1. The die's own reading is a ray at the moment it stopped; comparing the two
// after the throw catches a die that was knocked over after it settled.
int stenaHore(engine::Quat rotation) {
    // The die's face directions, face index by face index; the same layout the die mesh shows.
    const engine::Vec3 steny[6] = {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    engine::Vec3 hore = rotation.inverse() * engine::Vec3{0, 1, 0};
    for (int f = 0; f < 6; ++f) {
        if (engine::dot(hore, steny[f]) > 0.9f) {
            return f;
        }
    }
    return -1;
}

// The face index nearest to straight up, whatever the die's tilt.
int najblizsiaHore(engine::Quat rotation) {
    const engine::Vec3 steny[6] = {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    engine::Vec3 hore = rotation.inverse() * engine::Vec3{0, 1, 0};
    int best = 0;
    for (int f = 1; f < 6; ++f) {
        if (engine::dot(hore, steny[f]) > engine::dot(hore, steny[best])) {
            best = f;
        }
    }
    return best;
}

engine::RigidBody* telo(Die& d) {
    return d.gameObject()->getComponent<engine::RigidBody>();
}

int run(const tool::Args& args) {
    Options o;
    if (auto error = parseOptions(args, o)) {
        return tool::fail(*error);
    }

    // Two persons at a table that never saves (no data folder) and stays silent.
    nastavenia::priecinokDat().clear();
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->hraci.pridajHraca("Hráč 1", TextSkript::CLOVEK);
    nastavenia::varStavHry()->hraci.pridajHraca("Hráč 2", TextSkript::CLOVEK);
    nastavenia::varStavHry()->prehravatZvuky = false;
    nastavenia::varStavHry()->povolenyBankrot = false;
    nastavenia::varStavHry()->bodovaHranica = 100000;

    Die::nastavNahodu(static_cast<unsigned>(o.seed ^ (o.seed >> 32)));
    std::mt19937_64 nahoda(o.seed);

    engine::Runner runner(kKrok);
    engine::PhysicsSystem::install(runner.app(), engine::makeBulletWorld());
    if (auto status = runner.loadScene("hlScena"); !status) {
        return tool::fail("dice-stats: the table scene does not load: " + status.error());
    }
    runner.frames(1);

    engine::GameObject* ovladanie = runner.app().scene()->findAny("ovladanie");
    TextSkript* app = ovladanie ? ovladanie->getComponent<TextSkript>() : nullptr;
    if (!app || !app->allK()) {
        return tool::fail("dice-stats: the table scene has no controller with its dice");
    }
    Dieces& kocky = *app->allK();
    Stol stol;
    for (engine::GameObject* obj : runner.app().scene()->objects()) {
        if (auto* area = obj->getComponent<engine::PlayArea>()) {
            stol.desc = area->table;
        }
    }

    std::array<std::array<long long, 6>, 6> histogram{};
    std::vector<double> settle;
    settle.reserve(static_cast<std::size_t>(o.throws));
    long long unread = 0;
    long long escaped = 0;
    long long unsettled = 0;
    long long misread = 0;       // settled on one face, showing another after the throw
    std::vector<double> changes; // face changes of each die from its release to the settle
    changes.reserve(static_cast<std::size_t>(o.throws) * 6);

    for (long long t = 0; t < o.throws; ++t) {
        app->pripravaPredDalsimHracom();
        app->hodKockami();
        runner.frames(kZdvih);

        std::array<int, 6> kedy{};
        for (int& k : kedy) {
            k = static_cast<int>(nahoda() % (kRozptylUvolnenia + 1));
        }
        std::array<bool, 6> vonku{};
        std::array<int, 6> stena{};
        std::array<int, 6> zmeny{};
        std::array<bool, 6> pusteny{};
        auto sleduj = [&] {
            for (std::size_t i = 0; i < 6; ++i) {
                if (!vonku[i] && !stol.inside(kocky.k[i]->transform().position())) {
                    vonku[i] = true;
                    ++escaped;
                }
                if (pusteny[i]) {
                    int teraz = najblizsiaHore(kocky.k[i]->transform().rotation());
                    zmeny[i] += teraz != stena[i];
                    stena[i] = teraz;
                }
            }
        };
        for (int f = 0; f <= kRozptylUvolnenia; ++f) {
            for (std::size_t i = 0; i < 6; ++i) {
                if (kedy[i] == f) {
                    if (o.swipe) {
                        // A finger's sweep: any direction over the felt, from a slow drag to a flick
                        // beyond the die's bound.
                        std::uniform_real_distribution<float> uhol(0, 6.2831853f);
                        std::uniform_real_distribution<float> rychlost(0, 40);
                        float a = uhol(nahoda), v = rychlost(nahoda);
                        kocky.k[i]->oznacKockuSvihom({std::cos(a) * v, 0, std::sin(a) * v});
                    } else {
                        kocky.k[i]->oznacKocku();
                    }
                    pusteny[i] = true;
                    stena[i] = najblizsiaHore(kocky.k[i]->transform().rotation());
                }
            }
            runner.frames(1);
            sleduj();
        }
        int last = *std::max_element(kedy.begin(), kedy.end());
        int frames = kRozptylUvolnenia - last + 1; // frames run since the last release
        bool done = false;
        while (!done && frames < kNajviacSnimkov) {
            done = true;
            for (Die* d : kocky.k) {
                if (telo(*d)->isKinematic() || d->rolling()) {
                    done = false;
                    break;
                }
            }
            if (!done) {
                runner.frames(1);
                sleduj();
                ++frames;
            }
        }
        if (!done) {
            ++unsettled;
        }
        for (int z : zmeny) {
            changes.push_back(z);
        }
        settle.push_back(static_cast<double>(frames) * kKrok);
        for (std::size_t i = 0; i < 6; ++i) {
            int v = kocky.k[i]->ustalenaHodnotaKocky;
            int ukazuje = stenaHore(kocky.k[i]->transform().rotation());
            if (v >= 0 && ukazuje >= 0 && ukazuje != v) {
                ++misread;
            }
            if (v >= 0 && v <= 5) {
                ++histogram[i][static_cast<std::size_t>(v)];
            } else {
                ++unread;
            }
        }
    }

    std::array<long long, 6> pooled{};
    std::array<ChiSquare, 6> perDie{};
    for (std::size_t i = 0; i < 6; ++i) {
        for (std::size_t f = 0; f < 6; ++f) {
            pooled[f] += histogram[i][f];
        }
        perDie[i] = test(histogram[i]);
    }
    ChiSquare all = test(pooled);
    double median = quantile(settle, 0.5);
    double p95 = quantile(settle, 0.95);
    double unreadShare = static_cast<double>(unread) / static_cast<double>(o.throws * 6);
    double changesMedian = quantile(changes, 0.5);
    double changesP10 = quantile(changes, 0.1);

    if (o.json) {
        nlohmann::json j;
        j["throws"] = o.throws;
        j["histogram"] = histogram;
        j["pooled"] = pooled;
        nlohmann::json chi = nlohmann::json::array();
        nlohmann::json p = nlohmann::json::array();
        for (const ChiSquare& c : perDie) {
            chi.push_back(c.chi2);
            p.push_back(c.p);
        }
        j["chi2"] = {{"perDie", chi}, {"pooled", all.chi2}};
        j["p"] = {{"perDie", p}, {"pooled", all.p}};
        j["settleMedian"] = median;
        j["settleP95"] = p95;
        j["unreadShare"] = unreadShare;
        j["escaped"] = escaped;
        j["misread"] = misread;
        j["faceChangesMedian"] = changesMedian;
        j["faceChangesP10"] = changesP10;
        j["release"] = o.swipe ? "swipe" : "tap";
        std::cout << j.dump() << "\n";
        return 0;
    }

    std::cout << "throws " << o.throws << " (seed " << o.seed << ", released by "
              << (o.swipe ? "swipes" : "taps") << ")\n";
    std::cout << "faces       1      2      3      4      5      6    chi2       p\n";
    auto line = [](const std::string& name, const std::array<long long, 6>& counts, const ChiSquare& c) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-7s%7lld%7lld%7lld%7lld%7lld%7lld%8.2f%8.4f\n", name.c_str(),
                      counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], c.chi2, c.p);
        std::cout << buf;
    };
    for (std::size_t i = 0; i < 6; ++i) {
        line("kocka" + std::to_string(i + 1), histogram[i], perDie[i]);
    }
    line("pooled", pooled, all);
    char buf[200];
    std::snprintf(buf, sizeof buf, "settle after the last release: median %.2f s, 95th percentile %.2f s\n",
                  median, p95);
    std::cout << buf;
    std::snprintf(
        buf, sizeof buf,
        "unread %.3f %% of dice; escaped %lld; showing another face than read %lld; throws not settled "
        "in 30 s %lld\n",
        unreadShare * 100, escaped, misread, unsettled);
    std::cout << buf;
    std::snprintf(buf, sizeof buf,
                  "face changes of a die from its release to the settle: median %.0f, 10th percentile %.0f\n",
                  changesMedian, changesP10);
    std::cout << buf;
    return 0;
}

const tool::CommandRegistrar registrar({
    "dice-stats",
    "dice-stats --throws N [--seed S] [--swipe] [--json]\n"
    "        throws the six dice of the table N times with real physics, each die released by a tap (or by\n"
    "        a swipe of random direction and speed), and reports the faces per die and pooled (chi-square,\n"
    "        p), the settle time after the last release, unread dice, escapes and the face changes per fall",
    run,
});

} // namespace

} // namespace cmd_dice_stats
