#include "table/prehlad.h"

#include "dice/counts/dice_counts.h"
#include "dice/die.h"
#include "engine/core/log.h"
#include "engine/platform/data_file.h"
#include "engine/platform/json.h"
#include "menus/nastavenia.h"
#include "model/beh_hry.h"
#include "table/text_skript.h"

namespace prehlad {

namespace {

// A game of a few thousand decisions is some hundreds of kilobytes.
constexpr std::uintmax_t najvacsi = 16u << 20;

struct Pamat {
    bool nacitane = false;
    std::filesystem::path priecinok;
    review::Record zaznam;
    std::vector<long long> hody; // each seat's throws when the record was last written
    bool nepisat = false;        // the file could not be read: not written over in this run
    bool precitane = false;      // just read from the file: it must match the save's game exactly
    // The throw that waits for its decision.
    bool caka = false;
    optimum::Counts hod{};
    int body = 0;
};

Pamat& pamat() {
    return BehHry::aktualny().owned<Pamat>();
}

std::vector<std::string> mena(const jHraci& r) {
    std::vector<std::string> m;
    for (int i = 0; i < r.pocHracov; ++i) {
        m.push_back(r.getHrac(i).meno);
    }
    return m;
}

std::vector<long long> hody(const jHraci& r) {
    std::vector<long long> h;
    for (int i = 0; i < r.pocHracov; ++i) {
        h.push_back(r.getHrac(i).pocHodov);
    }
    return h;
}

review::Record novy(const jHraci& r) {
    review::Record z;
    z.names = mena(r);
    z.turns.assign(z.names.size(), 0);
    z.banked.assign(z.names.size(), 0);
    return z;
}

// The record for the game in the state: the one in memory or in the file when it matches, else a new one.
Pamat& pre(const stavHry& s) {
    Pamat& p = pamat();
    const std::filesystem::path& priecinok = nastavenia::priecinokDat();
    if (!p.nacitane || p.priecinok != priecinok) {
        p = Pamat{};
        p.nacitane = true;
        p.priecinok = priecinok;
        p.precitane = true;
        if (!priecinok.empty()) {
            const std::filesystem::path f = priecinok / fileName;
            using Status = engine::platform::DataFileRead::Status;
            engine::platform::DataFileRead r = engine::platform::readJsonFile(f, najvacsi);
            if (r.status == Status::Unreadable) {
                p.nepisat = true;
                engine::logError("cannot read the game's review " + r.error +
                                 "; it is left as it is and this run does not keep the review");
            } else if (r.status != Status::Missing) {
                const engine::json::Value j =
                    r.status == Status::Read ? engine::json::Value::parse(r.bytes) : engine::json::Value();
                std::optional<review::Record> z = review::fromJson(j);
                if (z && j.contains("throws") && j.at("throws").isArray()) {
                    p.zaznam = std::move(*z);
                    for (const engine::json::View& x : j.at("throws").elements()) {
                        p.hody.push_back(x.isInteger() ? x.get<long long>() : -1);
                    }
                } else {
                    const engine::platform::SetAside a = engine::platform::setAside(f);
                    p.nepisat = !a.kept;
                    engine::logError("the game's review " + f.string() + " is damaged; " +
                                     (a.kept ? "kept it as " + a.kept->string() + " and began a new one"
                                             : "it could not be renamed aside (" + a.error + ")"));
                }
            }
        }
    }
    // Another game than the record's: other players, or fewer throws than the record has seen (a new game,
    // a save older than the record). A record read now must also not lag behind the save: it was written
    // after every settled throw, so only the current player's throw in progress may be missing from it.
    const std::vector<long long> teraz = hody(s.hraci);
    bool ina = p.zaznam.names != mena(s.hraci) || p.hody.size() != teraz.size();
    for (std::size_t i = 0; !ina && i < teraz.size(); ++i) {
        const long long rozdiel = teraz[i] - p.hody[i];
        const bool aktualny = static_cast<int>(i) == s.hraci.aktualHrac;
        ina = rozdiel < 0 || (p.precitane && rozdiel > (aktualny ? 1 : 0));
    }
    p.precitane = false;
    if (ina) {
        p.zaznam = novy(s.hraci);
        p.hody = teraz;
        p.caka = false;
    }
    return p;
}

void zapis(Pamat& p, const stavHry& s) {
    p.hody = hody(s.hraci);
    if (p.priecinok.empty() || p.nepisat) {
        return;
    }
    engine::json::Value j = review::toJson(p.zaznam);
    j.set("throws", p.hody);
    if (auto e = counts::writeAtomically(p.priecinok / fileName, j.dump() + "\n", "the game's review")) {
        engine::logError(*e);
    }
}

// The dice of the current throw that are selected now, per face.
optimum::Counts vybrate(const Dieces& k) {
    optimum::Counts c{};
    for (const Die* d : k.k) {
        if (d && d->isEnabled && d->isSelected && d->ustalenaHodnotaKocky >= 0 &&
            d->ustalenaHodnotaKocky <= 5) {
            ++c[static_cast<std::size_t>(d->ustalenaHodnotaKocky)];
        }
    }
    return c;
}

} // namespace

void poHode(const TextSkript& stol, const optimum::Counts& hod, int body) {
    if (!nastavenia::varStavHry() || !stol.allK()) {
        return;
    }
    Pamat& p = pre(*nastavenia::varStavHry());
    p.caka = !rules::isZeroThrow(hod, rules::countOf(hod)) && rules::countOf(hod) > 0;
    p.hod = hod;
    p.body = std::max(0, body);
    zapis(p, *nastavenia::varStavHry());
}

void rozhodnutie(const TextSkript& stol, bool hadzeDalej) {
    if (!nastavenia::varStavHry() || !stol.allK()) {
        return;
    }
    const stavHry& s = *nastavenia::varStavHry();
    Pamat& p = pre(s);
    if (!p.caka) {
        return;
    }
    p.caka = false;
    const optimum::Counts c = vybrate(*stol.allK());
    for (std::size_t f = 0; f < 6; ++f) {
        if (c[f] > p.hod[f]) {
            return; // not a selection from the throw that waited
        }
    }
    const int seat = s.hraci.aktualHrac;
    int tah = 1;
    if (seat >= 0 && static_cast<std::size_t>(seat) < p.zaznam.turns.size()) {
        tah = p.zaznam.turns[static_cast<std::size_t>(seat)] + 1;
    }
    p.zaznam.decisions.push_back(review::judge(seat, tah, p.hod, p.body, c, hadzeDalej));
}

void koniecTahu(const TextSkript& stol, int zapisane) {
    if (!nastavenia::varStavHry() || !stol.allK()) {
        return;
    }
    const stavHry& s = *nastavenia::varStavHry();
    Pamat& p = pre(s);
    const int seat = s.hraci.aktualHrac;
    if (seat >= 0 && static_cast<std::size_t>(seat) < p.zaznam.turns.size()) {
        ++p.zaznam.turns[static_cast<std::size_t>(seat)];
        p.zaznam.banked[static_cast<std::size_t>(seat)] += std::max(0, zapisane);
    }
    zapis(p, s);
}

const review::Record& zaznam() {
    static const review::Record prazdny;
    return nastavenia::varStavHry() ? pre(*nastavenia::varStavHry()).zaznam : prazdny;
}

std::optional<review::Record> citaj(const std::filesystem::path& file, std::string* chyba) {
    engine::platform::DataFileRead r = engine::platform::readJsonFile(file, najvacsi);
    if (r.status != engine::platform::DataFileRead::Status::Read) {
        if (chyba) {
            *chyba = r.error.empty() ? "cannot read \"" + file.string() + "\"" : r.error;
        }
        return std::nullopt;
    }
    std::optional<review::Record> z = review::fromJson(engine::json::Value::parse(r.bytes));
    if (!z && chyba) {
        *chyba = "\"" + file.string() + "\" is not a game's record of decisions";
    }
    return z;
}

void zabudni() {
    pamat() = Pamat{};
}

} // namespace prehlad
