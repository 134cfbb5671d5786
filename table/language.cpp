// The table's captions in the language of the game state.

#include "engine/ads/ads.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

#include <algorithm>
#include <string>

namespace {

// Which label of an object a caption goes to.
enum class Cielovy { PrvyNaObjekteAleboPod, VlastnyObjektu };

struct Popis {
    const char* objekt;
    const char* kluc;
    Cielovy kam = Cielovy::PrvyNaObjekteAleboPod;
};

// One key may caption several objects: "tlZavri" both close buttons, "txtHlMeno" both name columns.
constexpr Popis popisy[] = {
    {"txtHlMeno", "txtHlMeno"},
    {"txtHlBody", "txtHlBody"},
    {"txtPopisPoctu", "txtPopisPoctu"},
    {"txtPopisHranice", "txtPopisHranice"},
    {"txtPopisHod", "txtPopisHod", Cielovy::VlastnyObjektu},
    {"tlStatistika", "tlStatistika"},
    {"Lista", "Lista"},
    {"Info", "Info"},
    {"tlZavri", "tlZavri"},
    {"tlVyhodnZavri", "tlZavri"},
    {"tlPrehlad", "tlPrehlad"},
    {"ListaStat", "ListaStat"},
    {"txtHlStatMeno", "txtHlMeno"},
    {"txtHlHody", "txtHlHody"},
    {"txtHlNulove", "txtHlNulove"},
    {"txtHlBankroty", "txtHlBankroty"},
    {"txtHlMaxPlatny", "txtHlMaxPlatny"},
    {"txtHlMaxNeplatny", "txtHlMaxNeplatny"},
    {"tlHod", "tlHod"},
    {"tlDalsi", "tlDalsi"},
    {"tlNovaHra", "newGame"},
    {"txtPauza", "Pauza"},
    {"tlOdist", "tlOdist"},
    {"tlPlnaVerzia", "bezReklamy"},
    {"txtPopisCas", "GameTime"},
};

} // namespace

void TextSkript::nastavJazyk() {
    // The saved index is checked when the save file is read; a state made in code could still hold
    // anything, and an index outside the list must not read past it.
    int index = nastavenia::varStavHry() ? nastavenia::varStavHry()->indexJazyka : 1;
    index = std::clamp(index, 0, 3);
    LMan_ = Lang(nastavenia::list[index]);

    // This runs before the scene start hides anything, since only active objects are found by name.
    for (const Popis& p : popisy) {
        engine::GameObject* o = najdi(p.objekt);
        if (!o) {
            continue;
        }
        engine::Label* label = p.kam == Cielovy::VlastnyObjektu ? o->getComponent<engine::Label>()
                                                                : o->getComponentInChildren<engine::Label>();
        if (label) {
            label->text = LMan_.getString(p.kluc);
        }
    }

    hlaskaBANKROT_ = LMan_.getString("Bankrot");
    hlaskaNic_ = LMan_.getString("Nic");

    // The house ads of the table speak its language.
    engine::ads::sdk().setAdTexts({{"offer", LMan_.getString("adPonuka")},
                                   {"getIt", LMan_.getString("adZiskaj")},
                                   {"close", LMan_.getString("adZavri")},
                                   {"window", LMan_.getString("adOkno")},
                                   {"edition", LMan_.getString("adEdicia")},
                                   {"pitch", LMan_.getString("adPopis")},
                                   {"buy", LMan_.getString("adKup")}});
}
