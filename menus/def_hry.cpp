// The player set-up's scene start, its buttons, the list lines and the warning's flash.

#include "menus/def_hry.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_requirements.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/platform/services.h"
#include "engine/services/game_services.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "menus/objekty.h"

#include <algorithm>

namespace {
const engine::ComponentRegistrar<defHry> registrar("defHry");
constexpr const char* scena = "novaHra";
constexpr int typClovek = 0, typPocitac = 1;
// The add-me button's colour when it can be used, and grey when not, as on the table.
constexpr engine::Color modraPovolena{0.15f, 0.35f, 0.6f, 1}, sedaNepovolena{0.5f, 0.5f, 0.5f, 1};

struct Popis {
    const char* objekt;
    const char* kluc;
};
constexpr Popis popisy[] = {
    {"Placeholder", "placeHrac"}, {"tlPridajHraca", "tlPridaj"},  {"tlVymaz", "tlVymaz"},
    {"tlHraj", "tlHraj"},         {"txtNapoveda", "txtNapoveda"}, {"txtUpozornenie", "txtUpozornenie"},
    {"txtAutomat", "txtAutomat"},
};

jHraci& roster() {
    return nastavenia::varStavHry()->hraci;
}

const bool kontrolaScenyNovaHra = (engine::requireController(scena, "ovladanie", "defHry"), true);

engine::SceneRequirements potrebneObjekty() {
    engine::SceneRequirements need(scena);
    need.object("InpFmenoHraca").with<engine::InputField>("InputField");
    need.object("ToggleAutomat").with<engine::Toggle>("Toggle");
    for (const char* meno : {"tlPridajHraca", "tlPridajMa", "tlVymaz", "tlHraj"}) {
        need.object(meno).with<engine::Button>("Button").withInChildren<engine::Label>("Label");
    }
    for (const char* meno :
         {"txtZoznamHracov", "Placeholder", "txtMenoInput", "txtNapoveda", "txtUpozornenie"}) {
        need.object(meno).withInChildren<engine::Label>("Label");
    }
    return need;
}
} // namespace

defHry::defHry() {
    // A controller idled by a scene that lacks its objects ignores the controls too.
    auto akcia = [this](const char* meno, void (defHry::*f)()) {
        exposeAction(meno, [this, f] {
            if (enabled()) {
                (this->*f)();
            }
        });
    };
    akcia("pridajHraca", &defHry::pridajHraca);
    akcia("pridajMna", &defHry::pridajMna);
    akcia("vymazHracov", &defHry::vymazHracov);
    akcia("hlScena", &defHry::hlScena);
}

bool defHry::IsInternetConnection() {
    return engine::platform::networkReachable();
}

bool defHry::prihlaseny() {
    return engine::services::client().isAuthenticated();
}

std::string defHry::riadokZoznamu(int poradie, const Hrac& hrac, bool ja) const {
    std::string r = std::to_string(poradie + 1) + ". " + hrac.meno;
    if (hrac.typHraca == typPocitac) {
        r += " (AUTOMAT)";
    } else {
        r += " (" + LMan.getString(ja ? "ja" : "clovek") + ")";
    }
    return r + "\r\n";
}

void defHry::start() {
    if (!potrebneObjekty().checkOrDisable(*this)) {
        return;
    }
    // A set-up opened on its own (a test, --scene novaHra) works on the saved game like the menu would.
    nastavenia::nacitajStavHry();

    zoznamHracov = menu::label(scena, "txtZoznamHracov");
    nastavJazyk();

    const jHraci& h = roster();
    const bool mojeMozne = IsInternetConnection() && prihlaseny();
    if (zoznamHracov) {
        zoznamHracov->text.clear();
        for (int i = 0; i < h.pocHracov; ++i) {
            zoznamHracov->text += riadokZoznamu(i, h.getHrac(i), mojeMozne && i == h.mojIndex);
        }
    }
    nastavTlPridajMa();
}

void defHry::nastavJazyk() {
    const int index = std::clamp(nastavenia::varStavHry() ? nastavenia::varStavHry()->indexJazyka : 1, 0, 3);
    LMan = Lang(nastavenia::list[index]);
    for (const Popis& p : popisy) {
        menu::nastavText(scena, p.objekt, LMan.getString(p.kluc));
    }
}

void defHry::nastavTlPridajMa() {
    engine::GameObject* o = menu::najdi(scena, "tlPridajMa");
    auto* b = o ? o->getComponent<engine::Selectable>() : nullptr;
    const bool prihlaseny = IsInternetConnection() && defHry::prihlaseny();
    menu::nastavText(scena, "tlPridajMa", prihlaseny ? LMan.getString("addMe") : std::string("Offline"));
    if (b) {
        b->interactable = prihlaseny && roster().mojIndex < 0;
        b->setImageColor(b->interactable ? modraPovolena : sedaNepovolena);
    }
}

void defHry::pridajHraca() {
    startSequence(vratFokus());
    jHraci& h = roster();
    if (h.pocHracov >= h.getMaxPocetHracov()) {
        return;
    }
    engine::Label* vstup = menu::label(scena, "txtMenoInput");
    const std::string meno = vstup ? vstup->text : std::string();
    if (meno.empty()) {
        return;
    }
    engine::GameObject* t = menu::najdi(scena, "ToggleAutomat");
    auto* prepinac = t ? t->getComponent<engine::Toggle>() : nullptr;
    const int typ = prepinac && prepinac->isOn() ? typPocitac : typClovek;
    h.pridajHraca(meno, typ);
    if (zoznamHracov) {
        zoznamHracov->text += riadokZoznamu(h.pocHracov - 1, h.getHrac(h.pocHracov - 1), false);
    }
    if (engine::GameObject* f = menu::najdi(scena, "InpFmenoHraca")) {
        if (auto* pole = f->getComponent<engine::InputField>()) {
            pole->setText("");
        }
    }
}

engine::Sequence defHry::vratFokus() {
    // Enter ends the entry after its add and a tap on Add took the focus away before it: the field gets it
    // back once that is done, ready for the next name.
    co_await engine::nextFrame();
    if (engine::GameObject* f = menu::najdi(scena, "InpFmenoHraca")) {
        if (auto* pole = f->getComponent<engine::InputField>(); pole && pole->interactable) {
            engine::ui::focus(*pole);
        }
    }
}

void defHry::pridajMna() {
    jHraci& h = roster();
    if (h.pocHracov >= h.getMaxPocetHracov() || !prihlaseny()) {
        return;
    }
    // The platform's name comes from outside the game (the local stand-in reads the computer's user
    // record): it is held to the rule of typed names, valid UTF-8.
    std::string meno = engine::dropInvalidUtf8(engine::services::client().displayName());
    meno = meno.substr(0, meno.find(' '));
    if (meno.empty()) {
        return;
    }
    h.pridajHraca(meno, typClovek);
    h.setMojIndex(h.pocHracov - 1);
    if (zoznamHracov) {
        zoznamHracov->text += riadokZoznamu(h.pocHracov - 1, h.getHrac(h.pocHracov - 1), true);
    }
    if (engine::GameObject* o = menu::najdi(scena, "tlPridajMa")) {
        if (auto* b = o->getComponent<engine::Selectable>()) {
            b->interactable = false;
            b->setImageColor(sedaNepovolena);
        }
    }
}

void defHry::vymazHracov() {
    roster().zrusAllHracov();
    if (zoznamHracov) {
        zoznamHracov->text.clear();
    }
    nastavTlPridajMa();
}

void defHry::hlScena() {
    if (roster().pocHracov == 0) {
        startSequence(upozornenieFade());
    } else {
        engine::app().loadScene("hlScena");
    }
}

engine::Sequence defHry::upozornenieFade() {
    engine::Label* l = menu::label(scena, "txtUpozornenie");
    if (!l) {
        co_return;
    }
    // 255 on an alpha scale of 0 to 1: the label is fully shown at once and stays so while the fade runs.
    l->crossFadeAlpha(255, 0.5f);
    co_await engine::waitSeconds(2.0f);
    l->crossFadeAlpha(0, 2.5f);
}

void defHry::update() {
    if (engine::hasApp() && engine::app().input().key(engine::Key::Escape)) {
        engine::app().loadScene("hlMenu");
    }
}

void defHry::onApplicationQuit() {
    nastavenia::ulozStavHry();
}
