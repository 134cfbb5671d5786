// Achievements and leaderboard scores: the kept dice at every throw and pass, the end of a game, and the
// hours of the table's clock. Every report is fire-and-forget: its callback ignores the answer, and a failed
// report is neither retried nor shown.

#include "config/build_config.h"
#include "engine/services/game_services.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

namespace {

engine::services::GameServices& sluzby() {
    return engine::services::client();
}

void uspech(const char* id) {
    sluzby().reportProgress(id, 100.0, [](bool) {});
}

void krok(const char* id, int kroky) {
    sluzby().incrementAchievement(id, kroky, [](bool) {});
}

void skore(std::int64_t body, const char* tabulka) {
    sluzby().reportScore(body, tabulka, [](bool) {});
}

} // namespace

void TextSkript::vyhodnotNiektoreUspechy() {
    if (!allK_) {
        return;
    }
    Dieces& k = *allK_;
    const jHraci* hraci = nastavenia::varStavHry() ? &nastavenia::varStavHry()->hraci : nullptr;
    // Only the signed-in user's own player earns the combinations.
    if (hraci && hraci->mojIndex >= 0 && hraci->aktualHrac == hraci->mojIndex) {
        // The larger group is the achievement; the smaller groups it contains are not reported with it.
        if (k.rovnake6) {
            uspech(GPGSIds::achievement_mission_impossible);
            k.rovnake4 = false;
            k.rovnake5 = false;
        }
        if (k.rovnake5) {
            uspech(GPGSIds::achievement_give_mi_five);
            k.rovnake4 = false;
        }
        if (k.rovnake4) {
            uspech(GPGSIds::achievement_fourleaf_clover);
        }
        if (k.suTriPary) {
            krok(GPGSIds::achievement_king_of_pairs, 2);
            if (++poc3x2vJednejHre() == 2) {
                uspech(GPGSIds::achievement_double_222);
            }
        }
        if (k.jePostupka) {
            krok(GPGSIds::achievement_king_of_straights, 1);
            if (++pocPostupiekVjednejHre() == 2) {
                uspech(GPGSIds::achievement_double_straight);
            }
        }
        if (k.suDveTrojice) {
            uspech(GPGSIds::achievement_2x3);
        }
        if (pocHodovVsetkymiZaSebou_ == 2) {
            uspech(GPGSIds::achievement_good_job);
        }
        if (pocHodovVsetkymiZaSebou_ == 3) {
            uspech(GPGSIds::achievement_lucky_man);
        }
    }
    // Cleared whoever the player is, so that a later report never sees a stale group.
    k.rovnake4 = false;
    k.rovnake5 = false;
    k.rovnake6 = false;
}

void TextSkript::uspechyNaKonciHry() {
    if (!nastavenia::varStavHry()) {
        return;
    }
    const stavHry& s = *nastavenia::varStavHry();
    const jHraci& hraci = s.hraci;
    if (!sluzby().isAuthenticated()) {
        return;
    }
    if (hraci.mojIndex < 0 || hraci.mojIndex >= hraci.pocHracov) {
        return;
    }
    const long long moje = hraci.getHrac(hraci.mojIndex).body;

    TotalScore() += moje;
    skore(TotalScore(), GPGSIds::leaderboard_score);

    // A tie for the highest score is a win too; a game alone is no win.
    const Hrac* najlepsi = arrayHraci_.empty() ? nullptr : arrayHraci_.front();
    if (!najlepsi || moje != najlepsi->body || hraci.pocHracov < 2) {
        pocVyhierZaSebou() = 0;
        return;
    }
    ++TotalVictories();
    skore(TotalVictories(), GPGSIds::leaderboard_victories);

    if (++pocVyhierZaSebou() == 5) {
        uspech(GPGSIds::achievement_rallye);
    }
    krok(GPGSIds::achievement_king_of_tambrel, 1);

    static constexpr const char* najlepsiZ[] = {
        GPGSIds::achievement_best_of_5, GPGSIds::achievement_best_of_6, GPGSIds::achievement_best_of_7,
        GPGSIds::achievement_best_of_8, GPGSIds::achievement_best_of_9, GPGSIds::achievement_best_of_10,
    };
    if (hraci.pocHracov >= 5 && hraci.pocHracov <= 10) {
        krok(najlepsiZ[hraci.pocHracov - 5], 2);
    }
    if (moje == 5000) {
        uspech(GPGSIds::achievement_hit);
    }
    if (moje == 10000) {
        uspech(GPGSIds::achievement_sniper);
    }
    if (s.bodovaHranica == 29000) {
        uspech(GPGSIds::achievement_profi);
    }
}

void TextSkript::uspechyCasu(int h) {
    // Whoever plays and whether anyone is signed in: the clock is the table's.
    if (h == 1 && !hodina1) {
        uspech(GPGSIds::achievement_warmup);
        hodina1 = true;
    }
    if (h == 2 && !hodina2) {
        uspech(GPGSIds::achievement_gambler);
        hodina2 = true;
    }
    if (h == 3 && !hodina3) {
        uspech(GPGSIds::achievement_marathon);
        hodina3 = true;
    }
}
