// The table's life around the turns: the scene start, a game set up from the game state, a new game at
// the same table, the per-frame clock, back key and panel refresh, and the quit.

#include "dice/die.h"
#include "dice/kolizia.h"
#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mesh_renderer.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_requirements.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/platform/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "menus/prihlasenie.h"
#include "table/announcements.h"
#include "table/kontrola_kociek.h"
#include "table/prehlad.h"
#include "table/text_skript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

std::int64_t& TextSkript::TotalScore() {
    return prihlasenie::totalScore();
}
std::int32_t& TextSkript::TotalVictories() {
    return prihlasenie::totalVictories();
}
int& TextSkript::pocVyhierZaSebou() {
    return BehHry::aktualny().pocVyhierZaSebou;
}
int& TextSkript::pocPostupiekVjednejHre() {
    return BehHry::aktualny().pocPostupiekVjednejHre;
}
int& TextSkript::poc3x2vJednejHre() {
    return BehHry::aktualny().poc3x2vJednejHre;
}

namespace {
const engine::ComponentRegistrar<TextSkript> registrar("TextSkript");

// The table scene without its controller would show a table that nobody runs: its loading fails instead.
[[maybe_unused]] const bool riadenyStol =
    (engine::requireController("hlScena", "ovladanie", "TextSkript"), true);

// Everything the table reaches for during a game, with what it needs of each. Checked before the scene start
// touches anything: a scene that lacks one of them shows the table and leaves it idle.
engine::SceneRequirements potrebneObjekty() {
    engine::SceneRequirements need("hlScena");
    need.object("ovladanie").with<engine::AudioSource>("AudioSource", 8);
    for (int i = 1; i <= 6; ++i) {
        need.object("kocka" + std::to_string(i))
            .with<Die>("Die")
            .with<engine::RigidBody>("RigidBody")
            .with<engine::MeshRenderer>("MeshRenderer");
    }
    need.object("Canvas").with<engine::Canvas>("Canvas");
    for (const char* meno : {"tlHod", "tlDalsi", "tlPauza", "tlNovaHra"}) {
        need.object(meno).with<engine::Button>("Button");
    }
    for (const char* meno : {"PanelHracov", "PanelLog", "PanelStatistika", "PanelVyhodnotenie"}) {
        need.object(meno).with("a rectangle",
                               [](const engine::GameObject& o) { return o.rectTransform() != nullptr; });
    }
    need.object("Clona");
    for (const char* meno :
         {"txtHod",        "txtMaloStaci",   "txtPChlaska",     "txtMenoHraca", "txtSumar",  "txtPocetKol",
          "txtHranica",    "txtCas",         "txtLog",          "txtNazov",     "txtVerzia", "txtMenaHracov",
          "txtBodyHracov", "txtVyhMena",     "txtVyhBody",      "txtStMena",    "txtStHody", "txtStNulove",
          "txtStBankroty", "txtStMaxPlatny", "txtStMaxNeplatny"}) {
        need.object(meno).withInChildren<engine::Label>("Label");
    }
    return need;
}

constexpr engine::Color zelena{0, 1, 0, 1};

// The game state every table operation works on. The menus create it before the table opens; a table
// started on its own (a test, a script) gets the defaults rather than a null state.
stavHry& stav() {
    if (!nastavenia::varStavHry()) {
        engine::logError("hlScena: no game state in memory; the table starts with the defaults");
        nastavenia::varStavHry() = std::make_unique<stavHry>();
    }
    return *nastavenia::varStavHry();
}
} // namespace

TextSkript::TextSkript() {
    // A table that stayed idle at its start (something it needs is missing) answers no control.
    auto akcia = [this](const char* meno, void (TextSkript::*f)()) {
        exposeAction(meno, [this, f] {
            if (enabled()) {
                (this->*f)();
            }
        });
    };
    akcia("hodKockami", &TextSkript::hodKockami);
    akcia("dalsiHrac", &TextSkript::dalsiHrac);
    akcia("pauza", &TextSkript::pauza);
    akcia("novaHra", &TextSkript::novaHra);
    akcia("closeVyhodnotenie", &TextSkript::closeVyhodnotenie);
    exposeAction("otvorPrehlad", [this] { prehlad::otvor(*this); });
    akcia("openStat", &TextSkript::openStat);
    akcia("closeStat", &TextSkript::closeStat);
    akcia("uchoPaneluHracov", &TextSkript::uchoPaneluHracov);
    akcia("uchoLogu", &TextSkript::uchoLogu);
    akcia("plnaVerzia", &TextSkript::plnaVerzia);
    akcia("opustitStol", &TextSkript::opustitStol);
}

TextSkript::~TextSkript() = default;

engine::GameObject* TextSkript::najdi(const std::string& meno) {
    engine::GameObject* o = engine::hasApp() ? engine::find(meno) : nullptr;
    if (!o) {
        engine::logError("hlScena: no active object \"" + meno + "\"");
    }
    return o;
}

void TextSkript::nastavText(const std::string& meno, const std::string& text) {
    if (engine::GameObject* o = najdi(meno)) {
        if (auto* label = o->getComponentInChildren<engine::Label>()) {
            label->text = text;
        }
    }
}

std::string TextSkript::citajText(const std::string& meno) {
    if (engine::GameObject* o = najdi(meno)) {
        if (auto* label = o->getComponentInChildren<engine::Label>()) {
            return label->text;
        }
    }
    return {};
}

float TextSkript::sirkaObrazovky() {
    return engine::screenSize().x;
}

int TextSkript::posun() const {
    float scale = canvas_ ? canvas_->scaleFactor() : 1.0f;
    return static_cast<int>(scale * 100.0f);
}

std::string TextSkript::formatCasu(int h, int m, int s) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

void TextSkript::start() {
    // Idle rather than half set up: a disabled controller gets no frames, GUI passes or quit, so it neither
    // plays nor writes the save file, and the dice find no dice set to report to.
    if (!potrebneObjekty().checkOrDisable(*this)) {
        return;
    }
    // Without a game state there is nothing to play, and saving a made-up one at quit would replace the
    // player's saved game.
    if (!nastavenia::varStavHry()) {
        engine::logError("hlScena: no game state in memory; the table stays idle");
        setEnabled(false);
        return;
    }
    stavHry& s = stav();
    zapamatajNavrh();

    nazovHry = "Tambrel - Wixlow Ads";
    inicializujReklamy();
    engine::platform::setSleepTimeout(engine::platform::SleepTimeout::NeverSleep);

    arrayHraci_.assign(static_cast<std::size_t>(s.hraci.pocHracov), nullptr);

    nastavJazyk();

    tlNovaHra_ = najdi("tlNovaHra");
    if (tlNovaHra_) {
        tlNovaHra_->setActive(false);
    }

    nastavText("txtNazov", nazovHry);
    nastavText("txtVerzia", "v" + engine::platform::versionText());

    tlPauza_ = najdi("tlPauza");
    clona_ = najdi("Clona");
    // A phone leaves the table by its back key; elsewhere the curtain offers a button that does the same.
    if (engine::GameObject* odist = engine::find("tlOdist")) {
        odist->setActive(!engine::platform::hasBackKey());
    }
    if (clona_) {
        clona_->setActive(false);
    }

    // The panels, the buttons and the log are placed by the layout at the end of the start (rozlozStol),
    // from the places the scene designed.
    panelHracov = najdi("PanelHracov");
    panelLogu = najdi("PanelLog");
    if (engine::GameObject* c = najdi("Canvas")) {
        canvas_ = c->getComponent<engine::Canvas>();
    }

    if (gameObject()) {
        zvuk_ = gameObject()->getComponents<engine::AudioSource>();
    }

    for (const char* meno : {"txtMaloStaci", "txtPChlaska"}) {
        if (engine::GameObject* o = najdi(meno)) {
            if (auto* label = o->getComponentInChildren<engine::Label>()) {
                label->setEnabled(s.pomTexty);
            }
        }
    }

    auto slot = [this](std::size_t i) { return i < zvuk_.size() ? zvuk_[i] : nullptr; };
    auto zvukyZapnute = [] { return nastavenia::varStavHry() && nastavenia::varStavHry()->prehravatZvuky; };
    allK_ = std::make_unique<Dieces>(slot(zvSelect), slot(zvDeselect), slot(zvTaDa), zvukyZapnute);
    stolKociek_ = std::make_shared<StolKocky>(StolKocky{
        .kocky = [this] { return allK_.get(); },
        .hraOsoba = [this] { return PCaleboClovek_ == CLOVEK; },
        .hodDopadol =
            [this] {
                if (PCaleboClovek_ == POCITAC) {
                    hodeneKockyDoLogu();
                }
                dokoncHodKockami();
            },
        .vyber = [this](int i) { SpracujSelekt(i); },
        .vrat = [this](int i) { vyhodKocku(i); },
    });
    for (std::size_t i = 0; i < 6; ++i) {
        std::string meno = "kocka" + std::to_string(i + 1);
        engine::GameObject* o = najdi(meno);
        allK_->k[i] = o ? o->getComponent<Die>() : nullptr;
        if (allK_->k[i]) {
            allK_->k[i]->pripojStol(stolKociek_);
        }
        if (kolizia* zvuk = o ? o->getComponent<kolizia>() : nullptr) {
            zvuk->prehravatZvuky = zvukyZapnute;
        }
    }

    const char* shader = s.Grafika != 0.0f ? "Standard" : "Mobile/VertexLit (Only Directional Lights)";
    for (Die* d : allK_->k) {
        if (d && d->gameObject()) {
            if (auto* r = d->gameObject()->getComponent<engine::MeshRenderer>()) {
                r->setShader(shader);
            }
        }
    }

    KontrolaKociek::pridaj(*this);
    Oznamy::pridaj(*this);

    // Every later change of the screen or the canvas scale lays the table out again.
    rozlozStol();

    RequestBanner();
    RequestInterstitial();

    // The log panel shows the saved log from the start, not only after the next line is added.
    nastavText("txtLog", s.logAutomatu);

    nastavNovuHru();
}

void TextSkript::nastavNovuHru() {
    stavHry& s = stav();
    jHraci& hraci = s.hraci;

    nastavText("txtPocetKol", std::to_string(s.cisloKola));
    nastavText("txtHranica",
               s.bodovaHranica <= 99999 ? std::to_string(s.bodovaHranica) : LMan_.getString("bezObmedzenia"));

    arrayHraci_.assign(static_cast<std::size_t>(hraci.pocHracov), nullptr);
    for (int i = 0; i < hraci.pocHracov; ++i) {
        arrayHraci_[static_cast<std::size_t>(i)] = &hraci.getHrac(i);
    }
    vyplnZoznamHracov();

    // A roster without players (a damaged or hand-made state) leaves the table idle instead of reading a
    // player that is not there.
    if (hraci.pocHracov <= 0 || hraci.aktualHrac < 0 || hraci.aktualHrac >= hraci.pocHracov) {
        engine::logError("hlScena: the game state has no current player; nothing to play");
        PCaleboClovek_ = CLOVEK;
        povolenieDalsieho(false);
        povolenieHodu(false);
        return;
    }

    nastavText("txtMenoHraca", hraci.getMeno());
    nastavText("txtSumar", std::to_string(hraci.getBody()));

    // A game resumed in its last round: the total the remaining players must beat is not saved, but it is
    // the bank of the latest player who reached the limit.
    if (const int vitaz = s.posledneKoloVitaz(); vitaz >= 0) {
        bodyAktualnehoVitaza_ = hraci.getHrac(vitaz).body;
    }

    PCaleboClovek_ = hraci.getHrac(hraci.aktualHrac).getTypHraca();
    povolenieDalsieho(false);
    povolenieHodu(true);
    koniecHodu = true;

    if (PCaleboClovek_ == POCITAC) {
        pridajDoLogu("-->" + hraci.getMeno() + ":\r\n");
        startSequence(algoritmus());
        txtPChlaska(LMan_.getString("Hadzem"), zelena);
    }
    // A game resumed in its last round says so at once.
    ukazPosledneKolo();
}

void TextSkript::novaHra() {
    R_ = 1;
    const bool poHre = novaHraPonuknuta_;
    novaHraPonuknuta_ = false;
    stav().novaHra();
    if (tlNovaHra_) {
        tlNovaHra_->setActive(false);
    }
    // The new game runs at once: the curtain that the closed results raised comes down.
    if (engine::time().timeScale == 0) {
        zobrazClonu();
    }
    // What the finished game's last turn left on the lines is not true of the new one.
    txtInfo(" ", zelena);
    zrusDodatok();
    txtPChlaska(" ", zelena);
    nastavText("txtHod", "0");
    nastavNovuHru();
    // The strip goes back up to where "New game" stood.
    if (poHre) {
        rozlozStol();
    }
}

void TextSkript::spat() {
    const stavHry& s = stav();
    if (s.hraci.aktualHrac == 0 && s.koniecHry) {
        DestroyBannerAd();
        DestroyInterstAd();
        // The time scale is engine-wide: the curtain's pause must not freeze the menu.
        if (engine::time().timeScale == 0) {
            engine::time().timeScale = 1;
        }
        engine::app().loadScene("hlMenu");
    } else {
        zobrazDialogUkoncenia_ = true;
    }
}

void TextSkript::opustitStol() {
    spat();
}

void TextSkript::update() {
    stavHry& s = stav();

    // The clock shown this frame is the one before this frame's time is added.
    const int h = static_cast<int>(std::floor(timer_ / 3600.0));
    const int m = static_cast<int>(std::floor(timer_ / 60.0 - 60.0 * h));
    const int x = static_cast<int>(std::floor(timer_ - 60.0 * m - 3600.0 * h));
    if (timeStarted) {
        timer_ += engine::time().deltaTime;
    }

    // The back key answers the leave-the-table window as "Nie" when pressed while it is up; held on, it
    // does not open the window again until it is let go.
    const bool drzane = engine::hasApp() && engine::app().input().key(engine::Key::Escape);
    const bool spatStlacene = engine::hasApp() && engine::app().input().keyDown(engine::Key::Escape);
    if (!drzane && !spatStlacene) {
        spatZatvorilo_ = false;
    }
    if (zobrazDialogUkoncenia_ && spatStlacene) {
        zobrazDialogUkoncenia_ = false;
        spatZatvorilo_ = true;
    } else if (spatStlacene && prehlad::otvorene(*this)) {
        // The review window is the topmost thing of a finished game: the key closes it, and only the next
        // press leaves.
        prehlad::zavri(*this);
        spatZatvorilo_ = true;
    } else if ((drzane || spatStlacene) && !spatZatvorilo_) {
        // With the curtain up the back key waits for the game to resume, except after a finished game, where
        // the curtain is all there is left and the key leaves for the menu.
        const bool dohrane = s.hraci.aktualHrac == 0 && s.koniecHry;
        if (dohrane || !(clona_ && clona_->activeSelf())) {
            spat();
        }
    }

    // A window resized or turned, or a new canvas scale: every panel gets its places for the new screen,
    // open or closed as it is.
    if (canvas_ && (!(engine::screenSize() == rozlozeneNa_) || canvas_->scaleFactor() != rozlozenaMierka_)) {
        rozlozStol();
    }

    if (panelHracovIsOpen_) {
        vyplnZoznamHracov();
        nastavText("txtCas", formatCasu(h, m, x));
    }
    if (statIsOpen_) {
        vyplnStatistiku();
    }
    uspechyCasu(h);
}

void TextSkript::onApplicationQuit() {
    // As the leave-the-table window does: a turn that has just scored nothing is passed before the save,
    // or the same player would start the turn afresh at the next start.
    if (poNulovomHode()) {
        odovzdajKocky(false);
    }
    pridajDoLogu("------- STOP -------\r\n");
    nastavenia::ulozStavHry();
}
