// The settings screen: the controls shown from the game state, the value labels, the language that
// relabels this screen at once, and the confirm that stores everything.

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_requirements.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/hints.h"
#include "menus/nastavenia.h"
#include "menus/objekty.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const engine::ComponentRegistrar<nastavenia> registrar("nastavenia");
constexpr const char* scena = "nastavenia";
// Stands for "no limit" in the stored points limit. Any stored limit at or above it puts the
// slider at its maximum, and the label then shows the text of "bezObmedzenia" instead of a number.
constexpr int bezHranice = 100000;

// Pairs a caption object of the scene with the language key whose text it shows; nastavJazyk walks
// the whole table.
struct Popis {
    const char* objekt;
    const char* kluc;
};
constexpr Popis popisy[] = {
    {"TextLista", "setLista"}, {"TextJazyk", "setJazyk"},       {"TextBody", "setBody"},
    {"TextZvuky", "setZvuky"}, {"TextRychlost", "setRychlost"}, {"TextBankrot", "setBankrot"},
    {"TextPomTxt", "PomTxt"},  {"TextKvalita", "setGrafika"},   {"TextRady", "setRady"},
    {"TextSila", "setSila"},
};
// The computer players' strengths in the order of their dropdown.
constexpr const char* silaKluce[] = {"silaSeed", "silaStrong", "silaExpert"};
// Runs parallel to silaKluce, and the dropdown index selects from both: option 1 shows
// "silaStrong" and stores Strength::strong. A new strength needs an entry in both arrays at the
// same position, and the fixed bounds in start, nastavJazyk and potvrdNastavenia have to grow with
// them.
constexpr optimum::Strength sily[] = {optimum::Strength::seed, optimum::Strength::strong,
                                      optimum::Strength::expert};

// Looks the object up in the scene at each call. A missing object gives null silently, while an
// object without the expected component is logged and gives null too, so every caller tests the
// result before using it.
template <class T> T* ovladac(const char* meno) {
    engine::GameObject* o = menu::najdi(scena, meno);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (o && !c) {
        engine::logError(std::string(scena) + ": object \"" + meno + "\" is not the control it should be");
    }
    return c;
}

// The slider's value as the whole step it stands on.
int krok(const engine::Slider& s) {
    // The cast cuts off any fraction, so 2.9 counts as step 2.
    return static_cast<int>(s.value());
}

// The comma expression makes the call part of a constant's initialisation, so the requirement is
// registered during static initialisation, before any scene code here runs.
const bool kontrolaScenyNastavenia = (engine::requireController(scena, "ovladanie", "nastavenia"), true);

// Lists what start needs before it touches the scene. "ToggleRady" and "DropdownSila" are not in
// the list: a scene without them still gets a working screen, and the code that uses them skips a
// null control.
engine::SceneRequirements potrebneObjekty() {
    engine::SceneRequirements need(scena);
    need.object("DropdownLang").with<engine::Dropdown>("Dropdown");
    for (const char* meno : {"SliderBodovaHranica", "SliderRychlost", "SliderKvalita"}) {
        need.object(meno).with<engine::Slider>("Slider");
    }
    for (const char* meno : {"ToggleZvuky", "ToggleBankroty", "TogglePomTxt"}) {
        need.object(meno).with<engine::Toggle>("Toggle");
    }
    need.object("tlPotvrd").with<engine::Button>("Button");
    for (const char* meno :
         {"txtBodovaHranica", "txtRychlostAutomatu", "txtKvalitaGrafiky", "TextLista", "TextJazyk",
          "TextBody", "TextZvuky", "TextRychlost", "TextBankrot", "TextPomTxt", "TextKvalita"}) {
        need.object(meno).withInChildren<engine::Label>("Label");
    }
    return need;
}
} // namespace

nastavenia::nastavenia() {
    // A controller idled by a scene that lacks its objects ignores the controls too.
    auto akcia = [this](const char* meno, void (nastavenia::*f)()) {
        // The enabled state is tested when the action fires, not when it is exposed, so a
        // controller that start has disabled later is covered as well.
        exposeAction(meno, [this, f] {
            if (enabled()) {
                (this->*f)();
            }
        });
    };
    akcia("zmenaJazyka", &nastavenia::zmenaJazyka);
    akcia("rychlostAutomatu", &nastavenia::rychlostAutomatu);
    akcia("kvalitaGrafiky", &nastavenia::kvalitaGrafiky);
    akcia("setBodovuHranicu", &nastavenia::setBodovuHranicu);
    akcia("potvrdNastavenia", &nastavenia::potvrdNastavenia);
}

int nastavenia::hranicaZoSlidera(const engine::Slider& s) {
    // Below the maximum each step is worth 1000 points, so step 25 gives 25000. The maximum itself
    // is not multiplied but gives bezHranice.
    return s.value() < s.maxValue() ? krok(s) * 1000 : bezHranice;
}

void nastavenia::start() {
    if (!potrebneObjekty().checkOrDisable(*this)) {
        return;
    }
    // Settings opened on their own (a test, --scene nastavenia) show the saved game's settings.
    nacitajStavHry();
    const stavHry& s = *varStavHry();
    // A stored index outside the list is pulled to its nearest end, for example 7 to 3, because it
    // indexes the four-entry list directly.
    const int jazyk = std::clamp(s.indexJazyka, 0, 3);
    LMan = Lang(list[jazyk]);

    // The controls are set without their notifications; the labels are set once below, in order.
    dropdown = ovladac<engine::Dropdown>("DropdownLang");
    if (dropdown) {
        dropdown->clearOptions();
        dropdown->addOptions(std::vector<std::string>(std::begin(list), std::end(list)));
        dropdown->setValueWithoutNotify(jazyk);
    }
    if (auto* body = ovladac<engine::Slider>("SliderBodovaHranica")) {
        // The slider moves in whole thousands.
        const int tisice = s.bodovaHranica / 1000;
        // The reverse of hranicaZoSlidera: 25000 puts the slider at 25, while 100000 or more puts
        // it at its maximum.
        body->setValueWithoutNotify(s.bodovaHranica < bezHranice ? static_cast<float>(tisice)
                                                                 : body->maxValue());
        setBodovuHranicu();
    }
    if (auto* t = ovladac<engine::Toggle>("ToggleZvuky")) {
        t->setIsOnWithoutNotify(s.prehravatZvuky);
    }
    if (auto* t = ovladac<engine::Toggle>("ToggleBankroty")) {
        t->setIsOnWithoutNotify(s.povolenyBankrot);
    }
    if (auto* r = ovladac<engine::Slider>("SliderRychlost")) {
        // One slider step is 3 in the stored value: a stored 6 shows as step 2, and confirming
        // multiplies by 3 again.
        r->setValueWithoutNotify(s.rychlostAutomatuSec / 3);
    }
    if (auto* t = ovladac<engine::Toggle>("TogglePomTxt")) {
        t->setIsOnWithoutNotify(s.pomTexty);
    }
    if (auto* k = ovladac<engine::Slider>("SliderKvalita")) {
        k->setValueWithoutNotify(s.Grafika);
    }
    // The hints are kept apart from the game state, in a file of their own.
    if (auto* t = ovladac<engine::Toggle>("ToggleRady")) {
        t->setIsOnWithoutNotify(hints::on(priecinokDat()));
    }
    if (auto* d = ovladac<engine::Dropdown>("DropdownSila")) {
        const optimum::Strength zvolena = hints::strength(priecinokDat());
        d->clearOptions();
        d->addOptions(
            {LMan.getString(silaKluce[0]), LMan.getString(silaKluce[1]), LMan.getString(silaKluce[2])});
        // Turns the stored strength back into its dropdown index through the order of sily.
        for (int i = 0; i < 3; ++i) {
            if (sily[i] == zvolena) {
                d->setValueWithoutNotify(i);
            }
        }
    }
    // Has to come after the sliders are set, because it also writes the speed and quality labels
    // from their current positions.
    nastavJazyk();
}

void nastavenia::zmenaJazyka() {
    if (!dropdown) {
        return;
    }
    // Changes only this screen's own table; the game state keeps its language until
    // potvrdNastavenia stores the dropdown's index.
    LMan.setLanguage(list[std::clamp(dropdown->value(), 0, 3)]);
    nastavJazyk();
}

void nastavenia::nastavJazyk() {
    for (const Popis& p : popisy) {
        menu::nastavText(scena, p.objekt, LMan.getString(p.kluc));
    }
    if (auto* d = ovladac<engine::Dropdown>("DropdownSila")) {
        // The selection is read before the options are cleared and put back afterwards, so a
        // change of language translates the three entries without changing the chosen strength.
        const int zvolena = d->value();
        d->clearOptions();
        d->addOptions(
            {LMan.getString(silaKluce[0]), LMan.getString(silaKluce[1]), LMan.getString(silaKluce[2])});
        d->setValueWithoutNotify(zvolena);
    }
    rychlostAutomatu();
    kvalitaGrafiky();
}

void nastavenia::rychlostAutomatu() {
    auto* r = ovladac<engine::Slider>("SliderRychlost");
    if (!r) {
        return;
    }
    static constexpr const char* kluce[] = {"speedFast", "speedNormal", "speedSlow"};
    const int k = krok(*r);
    // Keeps the index inside the three keys; a slider outside 0 to 2 leaves the label as it was.
    if (k >= 0 && k <= 2) {
        menu::nastavText(scena, "txtRychlostAutomatu", LMan.getString(kluce[k]));
    }
}

void nastavenia::kvalitaGrafiky() {
    auto* q = ovladac<engine::Slider>("SliderKvalita");
    if (!q) {
        return;
    }
    static constexpr const char* kluce[] = {"txtGrafikaNizka", "txtGrafikaStredna", "txtGrafikaVysoka"};
    const int k = krok(*q);
    // As with the speed, a step outside the three keys leaves the label unchanged.
    if (k >= 0 && k <= 2) {
        menu::nastavText(scena, "txtKvalitaGrafiky", LMan.getString(kluce[k]));
    }
}

void nastavenia::setBodovuHranicu() {
    auto* b = ovladac<engine::Slider>("SliderBodovaHranica");
    if (!b) {
        return;
    }
    const int h = hranicaZoSlidera(*b);
    menu::nastavText(scena, "txtBodovaHranica",
                     h < bezHranice ? std::to_string(h) : LMan.getString("bezObmedzenia"));
}

// Needs the state that start loaded, since it dereferences varStavHry without a test. A control
// that is missing leaves its stored setting as it was.
void nastavenia::potvrdNastavenia() {
    stavHry& s = *varStavHry();
    // Taken before the slider overwrites the limit. Going from 25000 to 30000 ends the game in
    // progress; confirming the same limit leaves koniecHry untouched.
    const int predtym = s.bodovaHranica;
    if (auto* b = ovladac<engine::Slider>("SliderBodovaHranica")) {
        s.bodovaHranica = hranicaZoSlidera(*b);
    }
    // Another limit changes the game in progress, which therefore counts as over.
    if (s.bodovaHranica != predtym) {
        s.koniecHry = true;
    }
    if (auto* t = ovladac<engine::Toggle>("ToggleZvuky")) {
        s.prehravatZvuky = t->isOn();
    }
    if (auto* t = ovladac<engine::Toggle>("ToggleBankroty")) {
        s.povolenyBankrot = t->isOn();
    }
    if (auto* r = ovladac<engine::Slider>("SliderRychlost")) {
        s.rychlostAutomatuSec = r->value() * 3;
    }
    if (dropdown) {
        s.indexJazyka = std::clamp(dropdown->value(), 0, 3);
    }
    if (auto* t = ovladac<engine::Toggle>("TogglePomTxt")) {
        s.pomTexty = t->isOn();
    }
    if (auto* q = ovladac<engine::Slider>("SliderKvalita")) {
        s.Grafika = q->value();
    }
    if (auto* t = ovladac<engine::Toggle>("ToggleRady")) {
        hints::set(priecinokDat(), t->isOn());
    }
    if (auto* d = ovladac<engine::Dropdown>("DropdownSila")) {
        hints::setStrength(priecinokDat(), sily[std::clamp(d->value(), 0, 2)]);
    }
    engine::app().loadScene("hlMenu");
}

void nastavenia::update() {
    // hasApp is tested first, so that app() is not reached in a run without one. Leaving this way
    // skips potvrdNastavenia, so changed controls are dropped.
    if (engine::hasApp() && engine::app().input().key(engine::Key::Escape)) {
        engine::app().loadScene("hlMenu");
    }
}

void nastavenia::onApplicationQuit() {
    // Writes the game state, not the controls: settings changed but not confirmed before quitting
    // are not in the file.
    ulozStavHry();
}
