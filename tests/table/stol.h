#pragma once
// The real table scene "hlScena", headless, with the scripted physics world (nothing moves by itself, so
// faces and timing are exactly what a test makes them) and a recording sound backend. A test fills the
// game state first (hraci, limits, options) and then opens the table.

#include "dice/die.h"
#include "engine/app/runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/scripted_world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/support/text_skript_pristup.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace stol_test {

// The roots in force with `koren` in front of them.
inline std::vector<std::string> korenePred(const std::string& koren) {
    std::vector<std::string> roots = engine::Resources::roots();
    roots.insert(roots.begin(), koren);
    return roots;
}

inline std::vector<Hrac> osoby(std::vector<std::string> mena) {
    std::vector<Hrac> out;
    for (auto& m : mena) {
        out.emplace_back(std::move(m), 0);
    }
    return out;
}

class Stol : public ::testing::Test {
protected:
    // A game state with `hraci` (points and statistics as given) and the options below; the table is not
    // open yet.
    stavHry& pripravStav(const std::vector<Hrac>& hraci) {
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        stavHry& s = *nastavenia::varStavHry();
        for (const Hrac& h : hraci) {
            s.hraci.pridajHraca(h.meno, h.typHraca);
            s.hraci.getHrac(s.hraci.pocHracov - 1) = h;
        }
        return s;
    }

    // Opens the table in a new headless run and runs its first frame, so every component has started.
    // With `skriptovane` false the dice get the real physics.
    void otvor(bool skriptovane = true, engine::Vec2 obrazovka = {1280, 720}) {
        beh.reset();
        beh = std::make_unique<engine::Runner>(1.0f / 50, obrazovka);
        svet = nullptr;
        if (skriptovane) {
            auto world = std::make_unique<engine::ScriptedWorld>();
            svet = world.get();
            engine::PhysicsSystem::install(runner().app(), std::move(world));
        }
        // A table that does not open ends the test here (an exception fails it without a crash later).
        if (engine::Status st = runner().loadScene("hlScena"); !st) {
            throw std::runtime_error("the table scene does not load: " + st.error());
        }
        runner().frames(1);
        engine::GameObject* o = runner().find("ovladanie");
        ctrl = o ? o->getComponent<TextSkript>() : nullptr;
        if (!ctrl) {
            throw std::runtime_error("the table scene has no TextSkript on \"ovladanie\"");
        }
    }

    void SetUp() override {
        // A case of a parameterised test is named "Test/N": one folder, not one in another.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        priecinok = std::filesystem::temp_directory_path() /
                    ("tambrel-stol-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(priecinok);
        nastavenia::priecinokDat() = priecinok;
        engine::setAudioBackend(&zvuky);
    }
    void TearDown() override {
        beh.reset();
        engine::setAudioBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(priecinok, ec);
    }

    engine::Runner& runner() { return *beh; }
    stavHry& stav() { return *nastavenia::varStavHry(); }
    Dieces& kocky() { return *ctrl->allK(); }
    Die& kocka(int i) { return *ctrl->allK()->k[static_cast<std::size_t>(i)]; }

    std::string text(const std::string& objekt) {
        auto t = runner().labelText(objekt);
        return t ? *t : std::string("<missing " + objekt + ">");
    }
    engine::Label* label(const std::string& objekt) {
        engine::GameObject* o = runner().find(objekt);
        return o ? o->getComponentInChildren<engine::Label>() : nullptr;
    }
    bool povolene(const std::string& tlacidlo) {
        engine::GameObject* o = runner().find(tlacidlo);
        auto* s = o ? o->getComponent<engine::Selectable>() : nullptr;
        return s && s->interactable;
    }
    engine::Color farbaTlacidla(const std::string& tlacidlo) {
        return runner().find(tlacidlo)->getComponent<engine::Selectable>()->imageColor();
    }
    void klikni(const std::string& objekt) { ASSERT_TRUE(runner().tap(objekt)) << objekt; }

    // Plays of one table sound slot so far.
    int zahrane(int slot) {
        const std::string& clip = ctrl->zvuk().at(static_cast<std::size_t>(slot))->clip;
        const std::string objekt = "ovladanie";
        int n = 0;
        for (const auto& p : zvuky.plays()) {
            n += p.clip == clip && p.object == objekt ? 1 : 0;
        }
        return n;
    }

    BehHry behHry; // every test is a run of its own
#ifdef TAMBREL_TABLE_FIXTURES
    // The fixtures add an empty "hlMenu", so that leaving the table can be seen.
    const engine::ResourceRootsScope fixtures{korenePred(TAMBREL_TABLE_FIXTURES)};
#endif
    std::filesystem::path priecinok;
    engine::RecordingAudioBackend zvuky;
    std::unique_ptr<engine::Runner> beh;
    engine::ScriptedWorld* svet = nullptr;
    TextSkript* ctrl = nullptr;
};

} // namespace stol_test
