/*
 * Drives the dice set's selection scoring without a scene: six bare dice are wired into a set,
 * given settled faces directly, and tapped through SpracujSelekt. A throw has to be laid out
 * before the taps, because laying it out resets the dice, the tap counters and the running score.
 * The taps then change the score, the per-face counts, the combination flags and the flag that
 * permits the next throw, and the tests read these back. The table of named cases pins single
 * rules, while the last test compares thousands of random tap sequences with an independent
 * scoring of the same selection.
 */
#include "dice/die.h"
#include "dice/dieces.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "tests/support/rules_oracle.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The three die textures, as empty files in a resource root of their own: the dice set only needs their
// handles.
class DieTextures : public testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "Textures/d6");
        for (std::string_view t : {Die::texturaVolna, Die::texturaVybrata, Die::texturaOdlozena}) {
            // The temporary stream creates the file and closes it at the end of the statement,
            // leaving zero bytes.
            std::ofstream(root_ / (std::string(t) + ".png"));
        }
    }

private:
    // Has to stay declared above roots_: members are initialised in declaration order and roots_
    // is built from this path.
    const std::filesystem::path root_ = std::filesystem::path(testing::TempDir()) / "tambrel-dice-textures";
    const engine::ResourceRootsScope roots_{{root_.string()}};
};
// Runs at static initialisation, so SetUp is registered before the tests start; GoogleTest takes
// ownership of the environment and deletes it.
testing::Environment* const dieTextures = testing::AddGlobalTestEnvironment(new DieTextures);

// Six dice of one throw in a dice set, the way the table sets them up before the player taps.
class DiecesTest : public ::testing::Test {
protected:
    // The set holds plain pointers into the dice array, so a test that replaces the set has to
    // fill k again.
    DiecesTest() {
        for (int i = 0; i < 6; ++i) {
            set.k[i] = &dice[i];
        }
    }

    // Faces as face values 1..6 (0 for a die without a settled face); `aside` dice were set aside earlier.
    void hod(std::array<int, 6> faces, std::vector<int> aside = {}) {
        // Resets the dice and tap counters but not jePovolenyHod, the combination flags or the
        // rovnake flags. A test that lays out a second throw still sees those from the first
        // unless it lowers them or starts with a new set.
        for (int i = 0; i < 6; ++i) {
            // Settled faces are stored as indices: a 6 becomes 5, and 0 becomes -1, the mark of a
            // die without a face.
            dice[i].ustalenaHodnotaKocky = faces[i] - 1;
            dice[i].isEnabled = true;
            dice[i].isSelected = false;
        }
        for (int i : aside) {
            dice[i].isEnabled = false;
            // A set-aside die stays selected while disabled, so code looking for dice selected in
            // this throw has to check both flags.
            dice[i].isSelected = true;
        }
        set.jePovolenySelect = true;
        set.pocSelected = 0;
        set.pocVybratychHodnot = {};
        set.bodyAktualHodu = 0;
    }
    // The numbers are positions 0..5 in the set, not faces. Repeating a position toggles that die,
    // so {0, 1, 1} leaves only die 0 selected.
    void tap(const std::vector<int>& order) {
        for (int i : order) {
            set.SpracujSelekt(i);
        }
    }

    std::array<Die, 6> dice;
    // Declared after the dice so that it is destroyed before the objects its pointers refer to.
    Dieces set{nullptr, nullptr, nullptr};
};

TEST_F(DiecesTest, StartsEmptyWithTheTablePositions) {
    Dieces fresh(nullptr, nullptr, nullptr);
    EXPECT_EQ(fresh.bodyAktualHodu, 0);
    EXPECT_EQ(fresh.pocSelected, 0);
    EXPECT_EQ(fresh.pocVybratychHodnot, (std::array<int, 6>{}));
    for (Die* d : fresh.k) {
        EXPECT_EQ(d, nullptr);
    }
    EXPECT_FALSE(fresh.jePostupka || fresh.suTriPary || fresh.suDveTrojice || fresh.jePovolenyHod ||
                 fresh.jePovolenySelect || fresh.rovnake4 || fresh.rovnake5 || fresh.rovnake6);
    for (int i = 0; i < 6; ++i) {
        // The start row steps by 3 along x, from 25.65 to 40.65; the set-aside row below steps by
        // 2, from 32.1 to 42.1.
        EXPECT_EQ(fresh.startPoloha[i], (engine::Vec3{25.65f + 3.0f * i, 3.29f, 11.339f})) << i;
        EXPECT_EQ(fresh.odkladaciaPoloha[i], (engine::Vec3{32.1f + 2.0f * i, -1.0f, 7.3f})) << i;
    }
}

// One throw and its taps. The points are expected even for an invalid selection: 1, 2, 4, 5, 6
// left of a straight is worth 100 + 50 = 150, yet the throw is not permitted because 2, 4 and 6
// score nothing.
struct SelectionCase {
    std::string name;
    std::array<int, 6> faces;
    std::vector<int> aside;
    std::vector<int> taps; // a tap on a selected die deselects it
    int points;
    bool valid;
};

TEST_F(DiecesTest, SelectionsScoreByTheRules) {
    // Groups double with each die past three: three twos give 200, four 400 and six 1600, while
    // ones start from 1000 and reach 8000 with six. Breaking a combination falls back to this
    // scoring, so two triples of ones and twos less a one are 2 x 100 + 200 = 400 and still valid.
    const std::vector<SelectionCase> cases = {
        {"straight in order", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5}, 2000, true},
        {"straight in another order", {4, 6, 1, 3, 5, 2}, {}, {5, 1, 3, 0, 4, 2}, 2000, true},
        {"straight ending on its one", {1, 2, 3, 4, 5, 6}, {}, {5, 4, 3, 2, 1, 0}, 2000, true},
        {"straight without its one", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 0}, 50, false},
        {"straight without its five", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 4}, 100, false},
        {"straight without its three", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 2}, 150, false},
        {"straight restored", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 2, 2}, 2000, true},
        {"straight broken twice", {1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 2, 0}, 50, false},
        {"three pairs with ones and fives", {1, 1, 5, 5, 3, 3}, {}, {0, 1, 2, 3, 4, 5}, 1500, true},
        {"three pairs completed by a one", {1, 1, 5, 5, 3, 3}, {}, {2, 3, 4, 5, 1, 0}, 1500, true},
        {"three pairs less a five", {1, 1, 5, 5, 3, 3}, {}, {0, 1, 2, 3, 4, 5, 3}, 250, false},
        {"three pairs less a one, restored", {1, 1, 5, 5, 3, 3}, {}, {0, 1, 2, 3, 4, 5, 0, 0}, 1500, true},
        {"three plain pairs", {2, 4, 6, 2, 4, 6}, {}, {0, 1, 2, 3, 4, 5}, 1500, true},
        {"two triples of ones and twos", {1, 1, 1, 2, 2, 2}, {}, {0, 1, 2, 3, 4, 5}, 2500, true},
        {"two triples less a two", {1, 1, 1, 2, 2, 2}, {}, {0, 1, 2, 3, 4, 5, 4}, 1000, false},
        {"two triples less a one", {1, 1, 1, 2, 2, 2}, {}, {0, 1, 2, 3, 4, 5, 0}, 400, true},
        {"two triples of threes and sixes", {6, 3, 6, 3, 6, 3}, {}, {1, 0, 3, 2, 5, 4}, 2500, true},
        {"four of a kind and a pair", {2, 2, 2, 2, 3, 3}, {}, {0, 1, 2, 3, 4, 5}, 400, false},
        {"four ones and a pair of fives", {1, 1, 1, 1, 5, 5}, {}, {0, 1, 2, 3, 4, 5}, 2100, true},
        {"five fives and a one", {5, 5, 5, 5, 5, 1}, {}, {0, 1, 2, 3, 4, 5}, 2100, true},
        {"six ones", {1, 1, 1, 1, 1, 1}, {}, {0, 1, 2, 3, 4, 5}, 8000, true},
        {"six twos", {2, 2, 2, 2, 2, 2}, {}, {0, 1, 2, 3, 4, 5}, 1600, true},
        {"no straight once a die is set aside", {6, 1, 2, 3, 4, 5}, {0}, {1, 2, 3, 4, 5}, 150, false},
        {"no three pairs once a die is set aside", {1, 1, 5, 5, 3, 3}, {4, 5}, {0, 1, 2, 3}, 300, true},
        {"no two triples with dice set aside", {2, 2, 2, 3, 3, 3}, {0}, {1, 2, 3, 4, 5}, 300, false},
        {"single two", {2, 1, 3, 4, 6, 6}, {}, {0}, 0, false},
        {"single one", {2, 1, 3, 4, 6, 6}, {}, {1}, 100, true},
        {"two fives", {5, 2, 5, 3, 4, 6}, {}, {0, 2}, 100, true},
        {"three twos", {2, 2, 2, 4, 6, 6}, {}, {0, 1, 2}, 200, true},
        {"three twos and a single four", {2, 2, 2, 4, 6, 6}, {}, {0, 1, 2, 3}, 200, false},
        {"three twos and a pair of sixes", {2, 2, 2, 4, 6, 6}, {}, {0, 1, 2, 4, 5}, 200, false},
        {"everything deselected", {1, 5, 2, 2, 2, 3}, {}, {0, 1, 2, 0, 1, 2}, 0, false},
        {"four of a kind less one", {4, 4, 4, 4, 2, 3}, {}, {0, 1, 2, 3, 3}, 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dieces fresh(nullptr, nullptr, nullptr);
        // A new set clears the flags that hod leaves alone. Its die pointers are null, hence the
        // loop that wires the dice in again before hod.
        set = std::move(fresh);
        for (int i = 0; i < 6; ++i) {
            set.k[i] = &dice[i];
        }
        hod(c.faces, c.aside);
        tap(c.taps);
        EXPECT_EQ(set.bodyAktualHodu, c.points);
        EXPECT_EQ(set.jePovolenyHod, c.valid);
    }
}

TEST_F(DiecesTest, CombinationFlagsFollowTheCompleteSelection) {
    hod({1, 2, 3, 4, 5, 6});
    tap({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(set.jePostupka);
    // Deselecting the four leaves five dice, and the flag has to fall with the first missing die.
    tap({3});
    EXPECT_FALSE(set.jePostupka);

    hod({1, 1, 5, 5, 3, 3});
    tap({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(set.suTriPary);
    EXPECT_FALSE(set.jePostupka);
    tap({2});
    EXPECT_FALSE(set.suTriPary);

    hod({4, 4, 4, 6, 6, 6});
    tap({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(set.suDveTrojice);
    tap({5});
    EXPECT_FALSE(set.suDveTrojice);
}

TEST_F(DiecesTest, LargeGroupsRaiseTheirFlagsOnTheWayUpAndDown) {
    hod({5, 5, 5, 5, 5, 2});
    tap({0, 1, 2, 3});
    EXPECT_TRUE(set.rovnake4);
    EXPECT_FALSE(set.rovnake5);
    // Lowered by hand so that the later check proves the fifth die raised it again.
    set.rovnake4 = false;
    tap({4}); // the group of five is evaluated, and the four it was
    EXPECT_TRUE(set.rovnake5);
    EXPECT_TRUE(set.rovnake4);
    EXPECT_FALSE(set.rovnake6);

    // Both are lowered before going down. They are expected up even though only three fives
    // remain, so these flags record groups met by the taps, not the present size of the group.
    set.rovnake4 = set.rovnake5 = false;
    tap({4, 3}); // five to four, then four to three
    EXPECT_TRUE(set.rovnake5);
    EXPECT_TRUE(set.rovnake4);

    hod({3, 3, 3, 3, 3, 3});
    set.rovnake4 = set.rovnake5 = set.rovnake6 = false;
    tap({0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(set.rovnake6);
    // Three threes are 300, doubled three times for the fourth, fifth and sixth die: 600, 1200,
    // 2400.
    EXPECT_EQ(set.bodyAktualHodu, 2400);
}

TEST_F(DiecesTest, TapsWhileADieHasNoFaceChangeNothing) {
    hod({1, 5, 5, 2, 2, 2});
    tap({0, 1});
    // One die without a face blocks taps on the whole set, including deselecting dice 0 and 1,
    // which already hold 100 + 50 points.
    dice[4].ustalenaHodnotaKocky = -1;
    const int points = set.bodyAktualHodu;
    const auto counts = set.pocVybratychHodnot;
    for (int i = 0; i < 6; ++i) {
        // The earlier valid selection left this raised; lowering it before each tap exposes a tap
        // that wrongly permits the throw.
        set.jePovolenyHod = false;
        set.SpracujSelekt(i);
        EXPECT_EQ(set.bodyAktualHodu, points);
        EXPECT_EQ(set.pocVybratychHodnot, counts);
        EXPECT_EQ(set.pocSelected, 2);
        EXPECT_FALSE(set.jePovolenyHod);
    }
    EXPECT_TRUE(dice[0].isSelected && dice[1].isSelected);
    EXPECT_FALSE(dice[2].isSelected || dice[3].isSelected || dice[4].isSelected || dice[5].isSelected);
}

TEST_F(DiecesTest, TapsWhileSelectionIsClosedOnlyDropTheDie) {
    hod({1, 5, 5, 2, 2, 2});
    tap({0});
    set.jePovolenySelect = false;
    // The single one had raised this flag, so it is lowered to show that a tap raises it even
    // while selection is closed.
    set.jePovolenyHod = false;
    tap({0, 1});
    EXPECT_FALSE(dice[0].isSelected);
    EXPECT_FALSE(dice[1].isSelected);
    EXPECT_TRUE(set.jePovolenyHod);
    // Only the die's own mark is dropped: the score and the selected count keep the one from the
    // earlier tap.
    EXPECT_EQ(set.bodyAktualHodu, 100);
    EXPECT_EQ(set.pocSelected, 1);
}

TEST_F(DiecesTest, CountsOverTheWholeSet) {
    hod({3, 1, 4, 6, 5, 2}, {0, 2});
    EXPECT_TRUE(set.vsetkyHodene());
    EXPECT_EQ(set.pocDisabled(), 2);
    EXPECT_TRUE(set.jePostupkaCisiel()); // set-aside dice count for the straight check
    EXPECT_FALSE(set.suTriParyFX());     // but not for three pairs
    // The argument is a face value 1..6, unlike the settled index 0..5 stored in the die.
    EXPECT_EQ(set.pocetN(3), 0);         // set aside
    EXPECT_EQ(set.pocetN(1), 1);
    tap({1, 4});
    // The two set-aside dice count together with the two just tapped.
    EXPECT_EQ(set.pocetVybratychKociek(), 4);

    hod({2, 2, 6, 6, 4, 4});
    EXPECT_TRUE(set.suTriParyFX());
    EXPECT_FALSE(set.jePostupkaCisiel());
    EXPECT_EQ(set.pocetN(6), 2);
    hod({2, 2, 2, 2, 4, 4});
    EXPECT_FALSE(set.suTriParyFX()); // four of a kind and a pair
    hod({2, 2, 6, 6, 4, 0});
    EXPECT_FALSE(set.vsetkyHodene());
    EXPECT_FALSE(set.suTriParyFX());
    EXPECT_FALSE(set.jePostupkaCisiel());
}

TEST_F(DiecesTest, SelectedDiceLookSelected) {
    hod({1, 5, 2, 2, 2, 3});
    tap({0, 1, 1});
    EXPECT_EQ(dice[0].textura().path, Die::texturaVybrata);
    EXPECT_EQ(dice[1].textura().path, Die::texturaVolna);
    // This die was never tapped, and hod assigns no texture, so it still has none.
    EXPECT_FALSE(dice[2].textura());
}

TEST(DiecesSoundTest, SoundsFollowTheChangeAndOnlyWhileSoundsAreOn) {
    engine::AudioSource select, deselect, taDa;
    select.clip = "select";
    deselect.clip = "deselect";
    taDa.clip = "tada";
    bool zvuky = true;
    std::array<Die, 6> dice;
    // The switch is captured by reference, so changing zvuky later affects this same set.
    Dieces set(&select, &deselect, &taDa, [&zvuky] { return zvuky; });
    // These are settled indices, so the throw is three ones and three fives, which completes two
    // triples on the sixth tap.
    const std::array<int, 6> faces = {0, 0, 0, 4, 4, 4};
    for (int i = 0; i < 6; ++i) {
        dice[i].ustalenaHodnotaKocky = faces[i];
        set.k[i] = &dice[i];
    }
    set.jePovolenySelect = true;
    auto& played = engine::recordingAudioBackend();
    // Returns the clips recorded since the last call and empties the record, so each expectation
    // covers only the taps just before it.
    auto clips = [&played] {
        std::vector<std::string> out;
        for (const auto& p : played.plays()) {
            out.push_back(p.clip);
        }
        played.clear();
        return out;
    };
    played.clear();
    for (int i = 0; i < 5; ++i) {
        set.SpracujSelekt(i);
    }
    EXPECT_EQ(clips(), std::vector<std::string>(5, "select"));
    set.SpracujSelekt(5); // all six, and valid
    EXPECT_EQ(clips(), std::vector<std::string>{"tada"});
    set.SpracujSelekt(5);
    // Breaking the complete selection plays two clips, in this order.
    EXPECT_EQ(clips(), (std::vector<std::string>{"deselect", "select"}));

    zvuky = false;
    // Selects and deselects the last die, which would play in both directions if the switch were
    // on.
    set.SpracujSelekt(5);
    set.SpracujSelekt(5);
    EXPECT_TRUE(clips().empty());

    // The switch is on here, so the silence comes from the null sources alone.
    Dieces silent(nullptr, nullptr, nullptr, [] { return true; }); // no sources: nothing to play
    silent.k = set.k;
    silent.jePovolenySelect = true;
    silent.SpracujSelekt(0);
    EXPECT_TRUE(clips().empty());
}

TEST_F(DiecesTest, AnyTapSequenceMatchesTheRules) {
    // The fixed seed and the plain remainders below give the same throws on every run, so a
    // reported round and tap can be reproduced.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 10000; ++round) {
        Dieces fresh(nullptr, nullptr, nullptr);
        set = std::move(fresh);
        std::array<int, 6> faces{};
        for (int i = 0; i < 6; ++i) {
            set.k[i] = &dice[i];
            faces[i] = 1 + static_cast<int>(rng() % 6);
        }
        // Half the throws use all six dice, where the combinations live.
        std::vector<int> aside;
        if (rng() % 2) {
            for (int i = 0; i < 6; ++i) {
                // At most five dice are set aside, which leaves at least one that can be tapped.
                if (rng() % 3 == 0 && aside.size() < 5) {
                    aside.push_back(i);
                }
            }
        }
        hod(faces, aside);
        const int base = static_cast<int>(rng() % 20) * 50;
        // Set after hod, which zeroes the score. Starting from 0 to 950 shows that taps adjust the
        // running total instead of overwriting it.
        set.bodyAktualHodu = base;
        const int taps = 1 + static_cast<int>(rng() % 16);
        for (int t = 0; t < taps; ++t) {
            int i = static_cast<int>(rng() % 6);
            if (!dice[i].isEnabled) {
                continue;
            }
            set.SpracujSelekt(i);
            // Rebuilt from the dice after every tap, so the set's own counters are checked against
            // the marks on the dice.
            std::array<int, 6> count{};
            int selected = 0;
            for (const Die& d : dice) {
                if (d.isEnabled && d.isSelected) {
                    ++count[d.ustalenaHodnotaKocky];
                    ++selected;
                }
            }
            // The second argument tells whether all six dice are in play, which straights, three
            // pairs and two triples need.
            const rules_oracle::Value expected = rules_oracle::byTheRules(count, aside.empty());
            // The assertions stop at the first mismatch, since later taps would build on a state
            // that has already diverged.
            ASSERT_EQ(set.bodyAktualHodu - base, expected.points) << "round " << round << " tap " << t;
            ASSERT_EQ(set.jePovolenyHod, expected.valid) << "round " << round << " tap " << t;
            ASSERT_EQ(set.pocSelected, selected);
            ASSERT_EQ(set.pocVybratychHodnot, count);
        }
    }
}

} // namespace
