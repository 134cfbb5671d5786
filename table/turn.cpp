// The turn: throwing the free dice, evaluating the settled throw, selection taps, passing the dice, and the
// buttons, info lines and sounds that show where the turn stands.
//
// The turn's state is not kept in one field: it follows from the dice set's flags and the two buttons.
// Ready (throw enabled), Throwing (both disabled, dice accept taps), Selecting (pass enabled, throw while
// the selection allows it), Busted (only pass) and Finished (neither).

#include "dice/counts/dice_counts.h"
#include "dice/die.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "rules/rules.h"
#include "table/announcements.h"
#include "table/prehlad.h"
#include "table/rada.h"
#include "table/text_skript.h"

#include <charconv>
#include <string>

namespace {
constexpr engine::Color cervena{1, 0, 0, 1};
constexpr engine::Color zelena{0, 1, 0, 1};
constexpr engine::Color sedaTlacidla{0.5f, 0.5f, 0.5f, 1};
constexpr int minimumNaZapis = 350; // a turn banks only from this many points on

stavHry& stav() {
    return *nastavenia::varStavHry();
}
jHraci& hraci() {
    return nastavenia::varStavHry()->hraci;
}
Hrac& aktualny() {
    return hraci().getHrac(hraci().aktualHrac);
}

engine::Texture textura(std::string_view cesta) {
    return engine::Resources::texture(cesta);
}

void nastavFyziku(Die& d, bool gravitacia, bool kinematicka) {
    if (d.gameObject()) {
        if (auto* body = d.gameObject()->getComponent<engine::RigidBody>()) {
            body->setUseGravity(gravitacia);
            body->setIsKinematic(kinematicka);
        }
    }
}
} // namespace

void TextSkript::hodKockami() {
    Dieces& kocky = *allK_;
    prehlad::rozhodnutie(*this, true);

    prehrajZvuk(zvHore);
    povolenieDalsieho(false);
    povolenieHodu(false);

    kocky.jePovolenySelect = true;
    kocky.pocSelected = 0;
    aktualny().priratajHod();

    int vybrate = 0;
    for (const Die* d : kocky.k) {
        vybrate += d->isSelected ? 1 : 0;
    }
    if (vybrate == 6) {
        // Hot dice: every die is selected or set aside, so all six come back and are thrown again; the
        // turn's points stay.
        ++pocHodovVsetkymiZaSebou_;
        Oznamy::ohlas(*this, {"OznamHorucie", "OznamHorucieBody", {std::to_string(kocky.bodyAktualHodu)}});
        vyhodnotNiektoreUspechy();
        kocky.pocVybratychHodnot.fill(0);
        for (Die* d : kocky.k) {
            d->isSelected = false;
            d->isEnabled = true;
            d->ustalenaHodnotaKocky = -1;
            d->nastavTexturu(textura(Die::texturaVolna));
        }
        kocky.pocSelected = 0;
        kocky.jePostupka = false;
        kocky.suTriPary = false;
        kocky.suDveTrojice = false;
    } else {
        vyhodnotNiektoreUspechy();
    }

    kocky.pocVybratychHodnot.fill(0);

    for (std::size_t i = 0; i < 6; ++i) {
        Die& d = *kocky.k[i];
        if (!d.isEnabled) {
            continue; // set aside in an earlier throw of this turn
        }
        engine::Transform& t = d.transform();
        if (d.isSelected) {
            d.isEnabled = false;
            d.nastavTexturu(textura(Die::texturaOdlozena));
            // It goes on showing the face that scored: flat on it and out of the reach of the dice thrown
            // now, which bounce off it, for the rest of the turn.
            d.drzStenu(d.ustalenaHodnotaKocky);
            startSequence(MoveObjectLate(t, t.position(), kocky.odkladaciaPoloha[i], 0.5f, 1.0f));
        } else {
            startSequence(MoveObject(t, t.position(), kocky.startPoloha[i], 0.5f));
            nastavFyziku(d, false, true);
            d.ustalenaHodnotaKocky = -1;
        }
    }

    if (PCaleboClovek_ == POCITAC) {
        startSequence(HodKockamiAuto());
    } else {
        txtInfo(LMan_.getString("Oznacte"), zelena);
    }
    // Whatever was explained before this throw is over; hot dice are explained as they come back.
    zrusDodatok();
    if (vybrate == 6) {
        dodatok(LMan_.getString("HorucieKocky"), zelena);
    } else {
        ukazPosledneKolo();
    }
    zobrazBannerPriHode();
}

void TextSkript::dokoncHodKockami() {
    Dieces& kocky = *allK_;
    auto& c = kocky.pocVybratychHodnot;

    // The counters are borrowed to count the faces of the dice thrown now.
    for (const Die* d : kocky.k) {
        if (d->isEnabled && !d->isSelected && d->ustalenaHodnotaKocky >= 0 && d->ustalenaHodnotaKocky <= 5) {
            ++c[static_cast<std::size_t>(d->ustalenaHodnotaKocky)];
        }
    }
    prehlad::poHode(*this, c, kocky.bodyAktualHodu);

    const bool nulovy = rules::isZeroThrow(c, rules::countOf(c));
    if (nulovy) {
        // The first throw of a turn is the one before anything was set aside, which "txtHod" still shows
        // as 0. A label that does not read as a number falls back to the turn's points themselves.
        const std::string hod = citajText("txtHod");
        int ukazane = kocky.bodyAktualHodu;
        std::from_chars(hod.data(), hod.data() + hod.size(), ukazane);
        Hrac& hrac = aktualny();
        if (ukazane == 0 && stav().povolenyBankrot) {
            const int stratene = hraci().getBody();
            Oznamy::ohlas(
                *this, {"OznamBankrot", stratene > 0 ? "OznamBankrotBody" : "", {std::to_string(stratene)}});
            txtInfo(hlaskaBANKROT_, cervena);
            if (PCaleboClovek_ == POCITAC) {
                pridajDoLogu(LMan_.getString("LogBankrot") + "\r\n");
            }
            prehrajZvuk(zvBankrot);
            hraci().setBody(0);
            hrac.priratajPocetBankrotov();
            // The header shows the bank that is gone.
            nastavText("txtSumar", std::to_string(hraci().getBody()));
        } else {
            const int body = kocky.bodyAktualHodu;
            Oznamy::ohlas(*this, {"OznamNula", body > 0 ? "OznamNulaBody" : "", {std::to_string(body)}});
            txtInfo(hlaskaNic_, cervena);
            prehrajZvuk(zvNic);
            if (PCaleboClovek_ == POCITAC) {
                pridajDoLogu(LMan_.getString("LogNic") + "\r\n");
            }
            hrac.priratajPocetNulovych();
        }
        if (kocky.bodyAktualHodu > hrac.getMaxNeplatnyHod()) {
            hrac.setMaxNeplatnyHod(kocky.bodyAktualHodu);
        }
        kocky.bodyAktualHodu = 0;
        nastavText("txtHod", "0");
        kocky.jePovolenySelect = false;
    } else if (Oznamy::Oznam o = Oznamy::kombinacia(c); !o.kluc.empty()) {
        Oznamy::ohlas(*this, std::move(o));
    }

    // The hot-dice line told of the throw that has now settled; what holds is the last round, if any.
    if (dodatokText_.ends_with(LMan_.getString("HorucieKocky"))) {
        zrusDodatok();
        ukazPosledneKolo();
    }

    counts::recordThrow(nastavenia::priecinokDat(), c, hraci());
    Rada::poHode(*this);
    c.fill(0);
    povolenieDalsieho(true);
    povolenieHodu(false);
}

void TextSkript::SpracujSelekt(int poradie) {
    if (poradie < 0 || poradie > 5) {
        return;
    }
    Dieces& kocky = *allK_;
    if (kocky.k[static_cast<std::size_t>(poradie)]->ustalenaHodnotaKocky == -1) {
        // It came to rest without a readable face: throw it again.
        vyhodKocku(poradie);
        return;
    }
    kocky.SpracujSelekt(poradie);
    povolenieHodu(kocky.jePovolenyHod);
    // A person whose selection holds a die that scores nothing on its own learns why "Throw" is grey.
    bool neboduje = false;
    for (int f : {1, 2, 3, 5}) {
        const int n = kocky.pocVybratychHodnot[static_cast<std::size_t>(f)];
        neboduje = neboduje || n == 1 || n == 2;
    }
    if (PCaleboClovek_ == CLOVEK && !kocky.jePovolenyHod && neboduje) {
        dodatok(LMan_.getString("Neboduje"), cervena);
    } else if (dodatokText_.ends_with(LMan_.getString("Neboduje"))) {
        zrusDodatok();
        ukazPosledneKolo();
    }
    nastavText("txtHod", std::to_string(kocky.bodyAktualHodu));
    if (kocky.bodyAktualHodu < minimumNaZapis) {
        txtInfo(LMan_.getString("Malo"), cervena);
    } else {
        txtInfo(LMan_.getString("Staci"), zelena);
    }
}

void TextSkript::vyhodKocku(int cKocky) {
    if (cKocky < 0 || cKocky > 5 || !allK_) {
        return;
    }
    Die* d = allK_->k[static_cast<std::size_t>(cKocky)];
    if (!d || !d->gameObject()) {
        return;
    }
    engine::Transform& t = d->transform();
    startSequence(MoveObject(t, t.position(), allK_->startPoloha[static_cast<std::size_t>(cKocky)], 0.5f));
}

void TextSkript::dalsiHrac() {
    odovzdajKocky(true);
}

void TextSkript::odovzdajKocky(bool zacatTah) {
    stavHry& s = stav();
    jHraci& roster = s.hraci;
    if (roster.pocHracov <= 0) {
        return;
    }
    Dieces& kocky = *allK_;
    prehlad::rozhodnutie(*this, false);

    pocHodovVsetkymiZaSebou_ = 0;
    vyhodnotNiektoreUspechy();
    prehrajZvuk(zvNext);
    pripravaPredDalsimHracom();
    txtInfo(" ", zelena);

    // Points of a turn that stops short of the minimum are thrown away; the pass says so (a zero throw has
    // said it already).
    const bool prepadli = kocky.bodyAktualHodu > 0 && kocky.bodyAktualHodu < minimumNaZapis;
    if (kocky.bodyAktualHodu < minimumNaZapis) {
        kocky.bodyAktualHodu = 0;
    }

    // Leaving the table shows no advertising on the way out.
    if (zacatTah) {
        kadenciaReklamy(roster.getBody() + kocky.bodyAktualHodu);
    }

    prehlad::koniecTahu(*this, kocky.bodyAktualHodu);
    Hrac& hrac = aktualny();
    if (kocky.bodyAktualHodu > hrac.getMaxPlatnyHod()) {
        hrac.setMaxPlatnyHod(kocky.bodyAktualHodu);
    }
    roster.addBody(kocky.bodyAktualHodu);
    if (kocky.bodyAktualHodu > 0) {
        Oznamy::ohlas(*this, {"OznamZapis",
                              "OznamZapisSpolu",
                              {std::to_string(kocky.bodyAktualHodu), roster.getMeno(),
                               std::to_string(roster.getBody())}});
    }
    const bool uzBolKoniec = s.koniecHry;
    // The header shows the new bank, also when this pass ends the game and no next turn rewrites it.
    nastavText("txtSumar", std::to_string(roster.getBody()));

    if (roster.getBody() >= s.bodovaHranica) {
        // The round is played to its end; the game ends when the dice come back to the first player.
        s.koniecHry = true;
        bodyAktualnehoVitaza_ = roster.getBody();
    }

    roster.nextHrac();
    if (s.koniecHry && !uzBolKoniec && roster.aktualHrac != 0) {
        // The limit is reached: the rest of the round still throws.
        std::string mena;
        for (int i = roster.aktualHrac; i < roster.pocHracov; ++i) {
            mena += (mena.empty() ? "" : ", ") + roster.getHrac(i).meno;
        }
        Oznamy::ohlas(*this, {"OznamPosledneKolo", "OznamEsteHadzu", {mena}});
    }
    kocky.bodyAktualHodu = 0;
    nastavText("txtHod", "0");

    if (roster.aktualHrac == 0 && s.koniecHry) {
        povolenieHodu(false);
        povolenieDalsieho(false);
        dodatokText_.clear();
        // The last turn's words (the computer's "I'll stop here", the last round's names) are over.
        txtPChlaska(" ", zelena);
        vyhodnotenie();
        return;
    }
    if (prepadli) {
        txtInfo(LMan_.getString("PodLimitom"), cervena);
    }
    if (roster.aktualHrac == 0) {
        s.dalsieKolo();
        nastavText("txtPocetKol", std::to_string(s.cisloKola));
    }
    if (!zacatTah) {
        // The table is being left: the next player's turn starts when the game is continued, and only then
        // counts its throw and writes its header into the log.
        return;
    }

    PCaleboClovek_ = aktualny().getTypHraca();
    povolenieDalsieho(false);
    povolenieHodu(true);
    nastavText("txtMenoHraca", roster.getMeno());
    nastavText("txtSumar", std::to_string(roster.getBody()));

    if (PCaleboClovek_ == POCITAC) {
        pridajDoLogu("-->" + roster.getMeno() + ":\r\n");
        startSequence(algoritmus());
        txtPChlaska(LMan_.getString("Hadzem"), zelena);
    } else {
        txtPChlaska(" ", zelena);
    }
    dodatokText_.clear();
    ukazPosledneKolo();
    if (panelHracovIsOpen_) {
        vyplnZoznamHracov();
    }

    prepniBanner();
}

void TextSkript::pripravaPredDalsimHracom() {
    Dieces& kocky = *allK_;
    kocky.pocVybratychHodnot.fill(0);
    for (Die* d : kocky.k) {
        d->ustalenaHodnotaKocky = -1;
        d->isSelected = false;
        d->isEnabled = true;
        d->nastavTexturu(textura(Die::texturaVolna));
    }
    kocky.pocSelected = 0;
    kocky.jePostupka = false;
    kocky.suTriPary = false;
    kocky.suDveTrojice = false;
    kocky.jePovolenySelect = false;
}

void TextSkript::nastavTlacidlo(const std::string& meno, bool povoleny) {
    engine::GameObject* o = najdi(meno);
    if (!o) {
        return;
    }
    if (auto* tlacidlo = o->getComponent<engine::Selectable>()) {
        tlacidlo->interactable = povoleny;
        tlacidlo->setImageColor(povoleny ? cervena : sedaTlacidla);
    }
}

void TextSkript::povolenieHodu(bool povoleny) {
    nastavTlacidlo("tlHod", povoleny && PCaleboClovek_ == CLOVEK);
    if (allK_) {
        allK_->jePovolenyHod = povoleny;
    }
}

void TextSkript::povolenieDalsieho(bool povoleny) {
    nastavTlacidlo("tlDalsi", povoleny && PCaleboClovek_ == CLOVEK);
}

namespace {
void nastavRiadok(engine::GameObject* o, const std::string& text, engine::Color farba) {
    if (o) {
        if (auto* label = o->getComponentInChildren<engine::Label>()) {
            label->text = text;
            label->color = farba;
        }
    }
}
} // namespace

void TextSkript::txtInfo(const std::string& hlasenie, engine::Color farba) {
    nastavRiadok(najdi("txtMaloStaci"), hlasenie, farba);
}

void TextSkript::txtPChlaska(const std::string& hlasenie, engine::Color farba) {
    nastavRiadok(najdi("txtPChlaska"), hlasenie, farba);
}

void TextSkript::dodatok(const std::string& text, engine::Color farba) {
    zrusDodatok();
    const std::string zaklad = citajText("txtPChlaska");
    const bool prazdny = zaklad.find_first_not_of(' ') == std::string::npos;
    dodatokZaklad_ = zaklad;
    dodatokText_ = prazdny ? text : zaklad + " " + text;
    txtPChlaska(dodatokText_, farba);
}

void TextSkript::zrusDodatok() {
    if (!dodatokText_.empty() && citajText("txtPChlaska") == dodatokText_) {
        txtPChlaska(dodatokZaklad_.empty() ? " " : dodatokZaklad_, zelena);
    }
    dodatokText_.clear();
}

void TextSkript::ukazPosledneKolo() {
    const stavHry& s = stav();
    const jHraci& r = s.hraci;
    if (!s.koniecHry || r.aktualHrac <= 0 || r.aktualHrac >= r.pocHracov) {
        return;
    }
    // The round ends when the dice come back to the first player: the rest of the roster still throws.
    std::string mena;
    for (int i = r.aktualHrac; i < r.pocHracov; ++i) {
        mena += (mena.empty() ? "" : ", ") + r.getHrac(i).meno;
    }
    dodatok(LMan_.getString("PosledneKolo") + " " + mena, zelena);
}

void TextSkript::prehrajZvuk(int cZvuku) {
    if (cZvuku < 0 || static_cast<std::size_t>(cZvuku) >= zvuk_.size() ||
        !zvuk_[static_cast<std::size_t>(cZvuku)]) {
        return;
    }
    if (nastavenia::varStavHry() && nastavenia::varStavHry()->prehravatZvuky) {
        zvuk_[static_cast<std::size_t>(cZvuku)]->play();
    }
}

void TextSkript::pauza() {
    zobrazClonu();
}

bool PohladNaStol::clonaDole() const {
    return stol_.clona() && stol_.clona()->activeSelf();
}

void PohladNaStol::zdvihniClonu() const {
    if (clonaDole()) {
        stol_.pauza();
    }
}
