// The main menu's scene start, its buttons, the about panel and the glide of the game-services panel.

#include "menus/scena_hry.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/glide.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_requirements.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/services.h"
#include "engine/render/quality.h"
#include "engine/services/game_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "menus/objekty.h"
#include "menus/texty_sluzieb.h"

#include <algorithm>

namespace {
const engine::ComponentRegistrar<ScenaHry> registrar("ScenaHry");
constexpr const char* scena = "hlMenu";

struct Popis {
    const char* objekt;
    const char* kluc;
};
// Texts that depend on the language alone. The sign-in texts txtLogin and txtgpMenoHraca are
// absent because they change with the sign-in state, which sets them itself.
constexpr Popis popisy[] = {
    {"tlNovaHra", "newGame"},     {"tlNastav", "settings"}, {"tlKoniec", "quit"},
    {"tlPokracovat", "continue"}, {"Nadpis", "About"},      {"tlPravidla", "Pravidla"},
    {"tlTablo", "vyslTabula"},    {"tlUspechy", "Uspechy"}, {"tlPolitika", "Politika"},
};

// The comma expression is there for the call, which registers the requirement during static
// initialisation; true merely gives the constant a value.
const bool kontrolaScenyHlMenu = (engine::requireController(scena, "ovladanie", "ScenaHry"), true);

// Names what start(), nastavJazyk() and the sign-in looks later search for, so a name added there
// belongs here too. PanelGP must have a rectangle because rozlozMenu() computes the slide from its
// width.
engine::SceneRequirements potrebneObjekty() {
    engine::SceneRequirements need(scena);
    need.object("Canvas").with<engine::Canvas>("Canvas");
    need.object("PanelGP").with("a rectangle",
                                [](const engine::GameObject& o) { return o.rectTransform() != nullptr; });
    need.object("PanelAbout");
    for (const char* meno : {"tlNovaHra", "tlNastav", "tlKoniec", "tlPokracovat", "tlPravidla", "tlPolitika",
                             "tlTablo", "tlUspechy"}) {
        need.object(meno).with<engine::Button>("Button").withInChildren<engine::Label>("Label");
    }
    need.object("tlUcho").with<engine::Button>("Button").with<engine::Image>("Image");
    for (const char* meno : {"PanelBublina", "txtgpMenoHraca", "txtLogin", "Nadpis", "txtVerzia"}) {
        need.object(meno).withInChildren<engine::Label>("Label");
    }
    return need;
}
} // namespace

ScenaHry::ScenaHry() {
    // A controller idled by a scene that lacks its objects ignores the controls too.
    auto akcia = [this](const char* meno, void (ScenaHry::*f)()) {
        // The method pointer is captured by value, since the action runs long after the
        // constructor has returned. enabled() is asked at the press, not at registration, because
        // start() may disable the controller later.
        exposeAction(meno, [this, f] {
            if (enabled()) {
                (this->*f)();
            }
        });
    };
    akcia("scenaNovaHra", &ScenaHry::scenaNovaHra);
    akcia("Pokracovat", &ScenaHry::Pokracovat);
    akcia("nastav", &ScenaHry::nastav);
    akcia("appQuit", &ScenaHry::appQuit);
    akcia("zobrazAbout", &ScenaHry::zobrazAbout);
    akcia("zavriAbout", &ScenaHry::zavriAbout);
    akcia("pravidlaHry", &ScenaHry::pravidlaHry);
    akcia("Politika", &ScenaHry::Politika);
    akcia("uchoPaneluGP", &ScenaHry::uchoPaneluGP);
    akcia("gpLogin", &ScenaHry::gpLogin);
    akcia("gpVysledky", &ScenaHry::gpVysledky);
    akcia("gpUspechy", &ScenaHry::gpUspechy);
}

// 1.9 gives level 2 and -0.5 truncates to 0, so it gives level 0; 3.0 gives -1, which start()
// takes as leaving the quality alone.
int ScenaHry::urovenKvality(float grafika) {
    switch (static_cast<int>(grafika)) { // truncated toward zero
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 6;
    default:
        return -1;
    }
}

// The order matters: the canvas and panel are found before the first layout, and the game state is
// loaded before the quality, language and "continue" steps read it.
void ScenaHry::start() {
    if (!potrebneObjekty().checkOrDisable(*this)) {
        return;
    }

    if (engine::GameObject* c = menu::najdi(scena, "Canvas")) {
        canvas = c->getComponent<engine::Canvas>();
    }
    panelGP = menu::najdi(scena, "PanelGP");
    panelBublina = menu::najdi(scena, "PanelBublina");

    // The panel rests at its scene position and opens by sliding left by its own width on the screen.
    if (panelGP && panelGP->rectTransform()) {
        // Read before the first layout and not again: rozlozMenu() returns the panel to this
        // value, and a later reading could catch it open and take that for its rest position.
        navrhGP_ = panelGP->rectTransform()->anchoredPosition();
    }
    rozlozMenu();

    nastavenia::nacitajStavHry();
    // The dereference relies on the load above leaving a state in place.
    stavHry& s = *nastavenia::varStavHry();

    if (int uroven = urovenKvality(s.Grafika); uroven >= 0) {
        engine::setQualityLevel(uroven, false);
    }

    // Runs before tlPokracovat and PanelAbout may be hidden, because texts are set through active
    // objects only: a hidden one would be logged as missing and keep its old text.
    nastavJazyk();

    if (engine::GameObject* t = menu::najdi(scena, "tlPokracovat")) {
        // A game left during its last round goes on with the players still to throw.
        t->setActive(s.daSaPokracovat());
    }

    // The pointer has to be taken while the panel is still active; zobrazAbout() uses it to show
    // the panel again, when a search by name would fail.
    panelAbout = menu::najdi(scena, "PanelAbout");
    menu::nastavText(scena, "txtVerzia", "v" + engine::platform::versionText());
    if (panelAbout) {
        panelAbout->setActive(false);
    }

    // Comes last because a remembered sign-in can begin right here, and the looks and the error
    // window use panelBublina, canvas and LMan from the steps above.
    zobrazPrihlasenie();
}

void ScenaHry::rozlozMenu() {
    // Raised before the early return, so a layout counts even without a panel. Glides compare this
    // number to learn that their positions are outdated.
    ++rozlozenie_;
    rozlozeneNa_ = engine::hasApp() ? engine::screenSize() : engine::Vec2{};
    rozlozenaMierka_ = canvas ? canvas->scaleFactor() : 1.0f;
    if (!panelGP || !panelGP->rectTransform()) {
        return;
    }
    engine::RectTransform& r = *panelGP->rectTransform();
    // The panel goes back to rest before its world position is read; measured while open, the
    // start would lie one panel width too far left and the end two.
    r.setAnchoredPosition(navrhGP_);
    startPolohaGPtabla = panelGP->transform().position();
    // The rectangle's width is in canvas units, so the scale turns it into screen distance: start
    // x 1900, width 300 and scale 1.5 give an end x of 1450.
    endPolohaGPtabla = {startPolohaGPtabla.x - r.rect().width * rozlozenaMierka_, startPolohaGPtabla.y,
                        startPolohaGPtabla.z};
    // The flag decides, not where the panel happens to be, so a panel caught in mid-glide jumps to
    // the end it was heading for.
    panelGP->transform().setPosition(panelGPIsOpen ? endPolohaGPtabla : startPolohaGPtabla);
}

void ScenaHry::update() {
    // A window resized or turned, or a new canvas scale: the panel gets its places for the new screen.
    if (engine::hasApp() &&
        (!(engine::screenSize() == rozlozeneNa_) || (canvas && canvas->scaleFactor() != rozlozenaMierka_))) {
        rozlozMenu();
    }
    if (panelAbout && panelAbout->activeSelf() && engine::hasApp() &&
        engine::app().input().keyDown(engine::Key::Escape)) {
        zavriAbout();
    }
}

void ScenaHry::nastavJazyk() {
    // The index is held to 0 to 3 before it selects from the list: a stored 7 becomes 3 and -1
    // becomes 0. Without a state, 1 is used.
    const int index = std::clamp(nastavenia::varStavHry() ? nastavenia::varStavHry()->indexJazyka : 1, 0, 3);
    LMan = Lang(nastavenia::list[index]);
    for (const Popis& p : popisy) {
        menu::nastavText(scena, p.objekt, LMan.getString(p.kluc));
    }
    // Goes through the kept pointer instead of a search by name, because the signed-in look hides
    // the bubble and its text must still follow the language.
    if (panelBublina) {
        if (auto* l = panelBublina->getComponentInChildren<engine::Label>()) {
            l->text = LMan.getString("Bublina");
        }
    }
    // The achievements and leaderboards screens open from here and speak the menu's language.
    engine::services::client().setScreenTexts(menu::textySluzieb(LMan));
}

void ScenaHry::scenaNovaHra() {
    // The state is reset before the scene change, so the next scene starts from the new game.
    // Pokracovat() leaves the state untouched, which is what makes it a continuation.
    nastavenia::varStavHry()->novaHra();
    engine::app().loadScene("novaHra");
}

void ScenaHry::Pokracovat() {
    engine::app().loadScene("hlScena");
}

void ScenaHry::nastav() {
    engine::app().loadScene("nastavenia");
}

void ScenaHry::appQuit() {
    engine::app().quit();
}

void ScenaHry::zobrazAbout() {
    if (panelAbout) {
        panelAbout->setActive(true);
    }
}

void ScenaHry::zavriAbout() {
    if (panelAbout) {
        panelAbout->setActive(false);
    }
}

void ScenaHry::pravidlaHry() {
    // The address comes from the language table, so it can differ by language; an empty one opens
    // nothing.
    menu::otvorOdkaz(LMan.getString("urlPravidla"));
}

void ScenaHry::Politika() {
    menu::otvorOdkaz(LMan.getString("urlPolitikaFree"));
}

void ScenaHry::uchoPaneluGP() {
    // The flag changes as soon as a glide starts, so a second press during the glide already asks
    // for the opposite direction.
    if (panelGPIsOpen) {
        closePanelGP();
    } else {
        openPanelGP();
    }
}

// The ear's arrow points the way the panel will move.
void ScenaHry::sipkaUcha(bool otvoreny) {
    menu::nastavText(scena, "tlUcho", otvoreny ? "›" : "‹");
}

void ScenaHry::openPanelGP() {
    if (panelGP) {
        startSequence(MoveObject(*panelGP, startPolohaGPtabla, endPolohaGPtabla, casPosunuGP));
    }
    // Set without waiting for the glide to finish: a layout in the meantime then puts the panel at
    // its open place.
    panelGPIsOpen = true;
    sipkaUcha(true);
}

void ScenaHry::closePanelGP() {
    if (panelGP) {
        startSequence(MoveObject(*panelGP, endPolohaGPtabla, startPolohaGPtabla, casPosunuGP));
    }
    panelGPIsOpen = false;
    sipkaUcha(false);
}

engine::Sequence ScenaHry::MoveObject(engine::GameObject& objekt, engine::Vec3 startPos, engine::Vec3 endPos,
                                      float time) {
    // A new layout puts the panel where its state wants it on the new screen, and the glide ends there.
    const int rozlozenie = rozlozenie_;
    // The number is copied into the predicate while the member is read afresh: a glide begun under
    // layout 3 stops once rozlozMenu() has raised the counter to 4.
    return engine::glide(objekt.transform(), startPos, endPos, time,
                         [this, rozlozenie] { return rozlozenie != rozlozenie_; });
}

void ScenaHry::onApplicationQuit() {
    // appQuit() only asks the application to quit; the state is saved here.
    nastavenia::ulozStavHry();
}
