// The computer player at the real table and the solver's model of it make the same choices: the same dice
// kept, the same turn points and the same throw-or-bank decision, throw after throw, over many scripted
// turns. The expected figures of `advise --expected` and of the sim's statistics stand on that model.

#include "dice/optimum/optimum.h"
#include "rules/rules.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <random>
#include <string>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace computer_model_test {

namespace {

using tambrel_test::DiceControl;
using tambrel_test::Faces;

class PocitacAModel : public stol_test::Stol {
protected:
    int hody(int hrac) { return stav().hraci.getHrac(hrac).pocHodov; }
    int body(int hrac) { return stav().hraci.getHrac(hrac).body; }

    // The faces of the last line of dice kept in the log.
    rules::Counts posledneVybrate() {
        const std::string& log = stav().logAutomatu;
        const std::string popis = ctrl->LMan().getString("LogZvolene");
        rules::Counts c{};
        const std::size_t i = log.rfind(popis);
        if (i == std::string::npos) {
            return c;
        }
        for (std::size_t j = i + popis.size(); j < log.size() && log[j] != '\r'; ++j) {
            if (log[j] >= '1' && log[j] <= '6') {
                ++c[static_cast<std::size_t>(log[j] - '1')];
            }
        }
        return c;
    }

    // The interstitial drops the pause curtain now and then; it is lifted at once, as the sim does.
    void zdvihniClonu() {
        if (ctrl->clona() && ctrl->clona()->activeSelf()) {
            ctrl->pauza();
        }
    }

    std::unique_ptr<DiceControl> dice;
};

TEST_F(PocitacAModel, TheTableAndTheSolverChooseAlike) {
    // Two computers, no limit in reach and no bankruptcy: the model's conditions.
    stavHry& s = pripravStav({Hrac("Robo", TextSkript::POCITAC), Hrac("Robi", TextSkript::POCITAC)});
    s.bodovaHranica = 100000;
    s.povolenyBankrot = false;
    s.rychlostAutomatuSec = 0;
    otvor(true);
    dice = std::make_unique<DiceControl>(runner());

    std::mt19937 rng(20261225);
    int tahy = 0;
    int hodov = 0;
    int hrac = stav().hraci.aktualHrac;
    while (tahy < 40) {
        // The computer releases every free die; they land on random faces.
        ASSERT_TRUE(runner().runUntil(
            [&] {
                zdvihniClonu();
                for (int i = 0; i < 6; ++i) {
                    if (kocka(i).isEnabled && !dice->falling(i)) {
                        return false;
                    }
                }
                return true;
            },
            50 * 10))
            << "the computer did not release its dice at throw " << hodov;
        Faces f{};
        rules::Counts hod{};
        for (int i = 0; i < 6; ++i) {
            f[static_cast<std::size_t>(i)] = static_cast<int>(rng() % 6);
            if (kocka(i).isEnabled) {
                ++hod[static_cast<std::size_t>(f[static_cast<std::size_t>(i)])];
            }
        }
        const int hodene = rules::countOf(hod);
        const int predtym = kocky().bodyAktualHodu;
        const int banka = body(hrac);
        const int h = hody(hrac);
        dice->land(f);
        ASSERT_TRUE(runner().runUntil(
            [&] {
                zdvihniClonu();
                return hody(hrac) != h || stav().hraci.aktualHrac != hrac;
            },
            50 * 30));
        const bool hodil = stav().hraci.aktualHrac == hrac;
        ++hodov;
        SCOPED_TRACE("turn " + std::to_string(tahy) + ", throw " + ::testing::PrintToString(hod));

        if (rules::isZeroThrow(hod, hodene)) {
            EXPECT_FALSE(hodil);
            EXPECT_EQ(body(hrac), banka);
        } else {
            const optimum::ComputerMove mv = optimum::computerMove(hod, hodene, predtym);
            EXPECT_EQ(posledneVybrate(), mv.kept);
            EXPECT_EQ(hodil, !mv.banks);
            if (hodil) {
                EXPECT_EQ(kocky().bodyAktualHodu, predtym + mv.gain);
                EXPECT_EQ(6 - kocky().pocDisabled(), mv.next);
            } else {
                EXPECT_EQ(body(hrac), banka + predtym + mv.gain);
            }
        }
        if (!hodil) {
            ++tahy;
            hrac = stav().hraci.aktualHrac;
        }
    }
    // The turns went through many throws, with both ways of ending.
    EXPECT_GT(hodov, 2 * tahy);
}

} // namespace

} // namespace computer_model_test
