/*
 * Checks the game state in memory: a player's counters, the ten-slot roster with its current
 * player, and the whole state with its defaults and its reset for a new game. Several tests call
 * the mutators and then compare whole objects with ==, so a field that a reset forgets, or changes
 * by mistake, shows up without a check of its own. The tests share no data, and each builds what
 * it needs.
 */
#include "model/stav_hry.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Hrac, CountersStartAtZeroAndResetKeepsNameAndType) {
    Hrac h("Eva", 1);
    EXPECT_EQ(h, Hrac("Eva", 1));
    EXPECT_EQ(h.getBody() + h.getMaxPlatnyHod() + h.getMaxNeplatnyHod() + h.getPocHodov() +
                  h.getPocNulovychHodov() + h.getPocBankrotov(),
              0);
    // setBody replaces the points and addBody adds to them: 100, then 250 more, gives the 350
    // expected below.
    h.setBody(100);
    h.addBody(250);
    h.setMaxPlatnyHod(350);
    h.setMaxNeplatnyHod(50);
    h.priratajHod();
    h.priratajHod();
    h.priratajPocetNulovych();
    h.priratajPocetBankrotov();
    EXPECT_EQ(h.getBody(), 350);
    EXPECT_EQ(h.getPocHodov(), 2);
    EXPECT_EQ(h.getPocNulovychHodov(), 1);
    EXPECT_EQ(h.getPocBankrotov(), 1);
    // Equality with a new player also covers the two best throws, which have no check of their own
    // after being set.
    h.vynulujHraca();
    EXPECT_EQ(h, Hrac("Eva", 1));
}

TEST(Hrac, CountersTheGameIncrementsStopAtTheirLargestValue) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    Hrac h("Eva", 0);
    // There is room for 100 more points, so adding 250 would pass the limit by 150. Signed
    // overflow is undefined in C++, so the sum has to be capped before it is stored.
    h.body = top - 100;
    h.pocHodov = h.pocNulovychHodov = h.pocBankrotov = top;
    h.addBody(250);
    h.priratajHod();
    h.priratajPocetNulovych();
    h.priratajPocetBankrotov();
    EXPECT_EQ(h.body, top);
    EXPECT_EQ(h.pocHodov, top);
    EXPECT_EQ(h.pocNulovychHodov, top);
    EXPECT_EQ(h.pocBankrotov, top);

    jHraci r;
    r.pridajHraca("Eva", 0);
    r.setBody(top - 1);
    r.addBody(1000);
    EXPECT_EQ(r.getBody(), top);

    stavHry s;
    // The first call reaches the limit and the second must stay on it. The round has a limit
    // constant of its own, apart from the one that caps the counters above.
    s.cisloKola = stavHry::maxCisloKola - 1;
    s.dalsieKolo();
    s.dalsieKolo();
    EXPECT_EQ(s.cisloKola, stavHry::maxCisloKola);
}

TEST(jHraci, NewRosterIsEmptyWithTenSlots) {
    jHraci r;
    EXPECT_EQ(r.getPocetHracov(), 0);
    // The current index is 0 even with nobody in the roster, so it does not prove that a player
    // exists; the count has to be asked.
    EXPECT_EQ(r.getAktualHrac(), 0);
    EXPECT_EQ(r.getMojIndex(), -1);
    EXPECT_EQ(jHraci::getMaxPocetHracov(), 10);
    EXPECT_EQ(r.hraci.size(), 10u);
    for (const auto& slot : r.hraci) {
        EXPECT_FALSE(slot.has_value());
    }
}

TEST(jHraci, EleventhPlayerLeavesTheRosterUnchanged) {
    jHraci r;
    for (int i = 0; i < 10; ++i) {
        r.pridajHraca("P" + std::to_string(i), i % 2);
    }
    // A full roster ignores the call without any signal, so the copy is compared as a whole to
    // show that count, slots and indices stayed put.
    jHraci before = r;
    r.pridajHraca("eleventh", 0);
    EXPECT_EQ(r, before);
    EXPECT_EQ(r.getPocetHracov(), 10);
    EXPECT_EQ(r.getMeno(9), "P9");
    EXPECT_EQ(r.getHrac(9).getTypHraca(), 1);
}

TEST(jHraci, TurnWrapsAroundBothWays) {
    jHraci r;
    r.pridajHraca("A", 0);
    r.pridajHraca("B", 1);
    r.pridajHraca("C", 0);
    std::vector<int> order;
    // Four steps over three players: the index is noted before each advance, so the fourth entry
    // shows the wrap from 2 to 0.
    for (int i = 0; i < 4; ++i) {
        order.push_back(r.getAktualHrac());
        r.nextHrac();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    r.setAktualnehoHraca(0);
    // Going back from 0 lands on 2, the last player present, and not on slot 9: the wrap follows
    // the player count.
    r.previousHrac();
    EXPECT_EQ(r.getAktualHrac(), 2);
    EXPECT_EQ(r.getMeno(), "C");

    jHraci one;
    one.pridajHraca("solo", 0);
    one.nextHrac();
    EXPECT_EQ(one.getAktualHrac(), 0);
    one.previousHrac();
    EXPECT_EQ(one.getAktualHrac(), 0);
}

TEST(jHraci, CurrentPlayerAccessorsActOnTheCurrentSlot) {
    jHraci r;
    r.pridajHraca("A", 0);
    r.pridajHraca("B", 0);
    r.nextHrac();
    r.setBody(500);
    r.addBody(50);
    // The second argument names a slot, so this writes to player 0 although player 1 is the
    // current one.
    r.setBody(70, 0);
    EXPECT_EQ(r.getBody(), 550);
    EXPECT_EQ(r.getHrac(1).body, 550);
    EXPECT_EQ(r.getHrac(0).body, 70);
    EXPECT_EQ(r.getMeno(), "B");
}

TEST(jHraci, ZrusAllHracovDropsEveryoneAndTheSignedInUser) {
    jHraci r;
    r.pridajHraca("A", 1);
    r.pridajHraca("me", 0);
    r.setMojIndex(r.getPocetHracov() - 1);
    r.nextHrac();
    r.zrusAllHracov();
    EXPECT_EQ(r, jHraci());
    // The name is found in slot 0, so adding starts from the front again after the roster was
    // emptied.
    r.pridajHraca("new", 0);
    EXPECT_EQ(r.getMeno(0), "new");
}

TEST(jHraci, VynulujAllHracovZeroesStatisticsOnly) {
    jHraci r;
    r.pridajHraca("A", 0);
    r.pridajHraca("B", 1);
    r.setMojIndex(0);
    r.setAktualnehoHraca(1);
    for (int i = 0; i < 2; ++i) {
        Hrac& h = r.getHrac(i);
        // The counters get 9 or 10, never zero, so one that the reset skips breaks the equality
        // below.
        h.body = h.maxPlatnyHod = h.maxNeplatnyHod = h.pocHodov = h.pocNulovychHodov = h.pocBankrotov = 9 + i;
    }
    r.vynulujAllHracov();
    EXPECT_EQ(r.getHrac(0), Hrac("A", 0));
    EXPECT_EQ(r.getHrac(1), Hrac("B", 1));
    EXPECT_EQ(r.getAktualHrac(), 1);
    EXPECT_EQ(r.getMojIndex(), 0);
    EXPECT_EQ(r.getPocetHracov(), 2);
}

TEST(stavHry, DefaultsOfAFirstRun) {
    stavHry s;
    EXPECT_TRUE(s.povolenyBankrot);
    EXPECT_EQ(s.bodovaHranica, 10000);
    EXPECT_TRUE(s.prehravatZvuky);
    EXPECT_EQ(s.rychlostAutomatuSec, 3.0f);
    EXPECT_EQ(s.hraci, jHraci());
    EXPECT_EQ(s.cisloKola, 1);
    EXPECT_FALSE(s.koniecHry);
    EXPECT_EQ(s.indexJazyka, 1);
    EXPECT_EQ(s.logAutomatu, "");
    EXPECT_TRUE(s.pomTexty);
    EXPECT_EQ(s.Grafika, 1.0f);
    EXPECT_FALSE(s.nalogovany);
}

TEST(stavHry, NovaHraKeepsPlayersAndSettingsAndClearsTheGame) {
    stavHry s;
    s.hraci.pridajHraca("A", 0);
    s.hraci.pridajHraca("B", 1);
    s.hraci.setMojIndex(0);
    s.hraci.getHrac(1).body = 3000;
    s.hraci.getHrac(1).pocBankrotov = 2;
    s.hraci.nextHrac();
    s.cisloKola = 12;
    s.koniecHry = true;
    s.logAutomatu = "line\r\n";
    s.bodovaHranica = 5000;
    s.indexJazyka = 2;
    s.Grafika = 0.0f;

    // The expected state starts as a copy and gets just the changes a new game may make; the
    // settings, the players and the signed-in index must therefore come through untouched.
    stavHry expected = s;
    expected.hraci.getHrac(1) = Hrac("B", 1);
    expected.hraci.aktualHrac = 0;
    expected.cisloKola = 1;
    expected.koniecHry = false;
    expected.logAutomatu = "";

    s.novaHra();
    EXPECT_EQ(s, expected);
}

} // namespace
