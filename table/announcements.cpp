#include "table/announcements.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/game_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "rules/rules.h"
#include "table/text_skript.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Timing of one announcement, in seconds of game time: it grows in, holds and fades out. With another one
// waiting the hold is cut short, so that a computer's quick turn does not pile them up.
constexpr float nabeh = 0.3f;
constexpr float drzanieBezne = 1.4f;
constexpr float drzanieOslavy = 3.2f;
constexpr float drzanieSoZaradenymi = 0.6f;
constexpr float dozneni = 0.5f;
// The size it grows in from.
constexpr float zvacsenie = 1.8f;

// The notice of an achievement, in real seconds: a platform's notice does not stop with the game.
constexpr float uspechNabeh = 0.3f;
constexpr float uspechDrzanie = 3.5f;
constexpr float uspechDozneni = 0.5f;

// Sizes in canvas units (the table's canvas is laid out for 1920 × 1080).
constexpr float vyskaTitulu = 190;
constexpr float pismoTitulu = 150;
constexpr float vyskaRiadku = 90;
constexpr float pismoRiadku = 64;
constexpr float okraj = 30;         // kept free at the screen's sides and around the buttons
constexpr float stredVyska = 0.38f; // the title's centre, as a share of the screen height from the top
constexpr int pocetKonfiet = 28;
// The notice's strip and its designed place, above the controls along the bottom edge.
constexpr float sirkaUspechu = 980;
constexpr float vyskaUspechu = 124;
constexpr float odspoduUspechu = 180;

constexpr engine::Color zlta{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color biela{1, 1, 1, 1};
constexpr engine::Color obrys{0, 0, 0, 1};
constexpr engine::Color farbyKonfiet[] = {
    {1, 0.25f, 0.25f, 1}, {1, 0.85f, 0.1f, 1}, {0.3f, 0.85f, 1, 1},
    {0.4f, 1, 0.4f, 1},   {1, 0.5f, 0.9f, 1},  {1, 1, 1, 1},
};

engine::Label* pridajText(engine::GameObject* o, float pismo, engine::Color farba) {
    auto* l = o->addComponent<engine::Label>();
    l->fontSize = pismo;
    l->minFontSize = pismo * 0.4f;
    l->color = farba;
    l->outline = obrys;
    l->wordWrap = false;
    l->shrinkToFit = true;
    l->align = engine::TextAlign::MiddleCenter;
    l->text = "";
    return l;
}

// A small deterministic sequence, so that the confetti falls the same way in every run.
float nahoda(unsigned& stav) {
    stav = stav * 1664525u + 1013904223u;
    return static_cast<float>(stav >> 8) / static_cast<float>(1u << 24);
}

} // namespace

std::string Oznamy::vypln(std::string text, const std::vector<std::string>& udaje) {
    for (std::size_t i = 0; i < udaje.size(); ++i) {
        const std::string miesto = "{" + std::to_string(i) + "}";
        for (std::size_t p = text.find(miesto); p != std::string::npos;
             p = text.find(miesto, p + udaje[i].size())) {
            text.replace(p, miesto.size(), udaje[i]);
        }
    }
    return text;
}

void Oznamy::pridaj(TextSkript& stol) {
    engine::GameObject* o = stol.gameObject();
    if (!o || !o->scene() || o->getComponent<Oznamy>()) {
        return;
    }
    auto* z = o->addComponent<Oznamy>();
    z->stol_ = &stol;
    z->vytvor();
    z->posluchac_ =
        engine::services::setUnlockListener(engine::whileAlive<const std::string&, const std::string&>(
            z->lifetime(), [z](const std::string&, const std::string& titul) { z->ukazUspech(titul); }));
}

Oznamy* Oznamy::pre(TextSkript& stol) {
    return stol.gameObject() ? stol.gameObject()->getComponent<Oznamy>() : nullptr;
}

Oznamy::~Oznamy() {
    engine::services::clearUnlockListener(posluchac_);
}

void Oznamy::vytvor() {
    engine::GameObject* platno = stol_->canvas() ? stol_->canvas()->gameObject() : nullptr;
    if (!platno) {
        return;
    }
    // The layer covers the screen and holds the confetti and the two lines.
    vrstva_ = platno->addChild("Oznamy");
    engine::RectTransform& r = vrstva_->addRectTransform();
    r.setAnchors({0, 0}, {1, 1});
    r.setSizeDelta({0, 0});
    r.setAnchoredPosition({0, 0});

    unsigned stav = 20261225u;
    for (int i = 0; i < pocetKonfiet; ++i) {
        engine::GameObject* k = vrstva_->addChild("Konfeta" + std::to_string(i + 1));
        engine::RectTransform& kr = k->addRectTransform();
        kr.setAnchors({0, 1}, {0, 1});
        kr.setSizeDelta({22, 34});
        auto* img = k->addComponent<engine::Image>();
        img->color = farbyKonfiet[static_cast<std::size_t>(i) % std::size(farbyKonfiet)];
        img->raycastTarget = false;
        k->setActive(false);
        konfety_.push_back(k);
        konfetyPohyb_.push_back({420 + 380 * nahoda(stav), 6.2832f * nahoda(stav), 4 + 6 * nahoda(stav)});
    }

    for (auto [obj, meno] : {std::pair{&titulObj_, "OznamTitul"}, std::pair{&riadokObj_, "OznamRiadok"}}) {
        *obj = vrstva_->addChild(meno);
        engine::RectTransform& t = (*obj)->addRectTransform();
        t.setAnchors({0, 1}, {0, 1});
        t.setPivot({0.5f, 0.5f});
    }
    titulLabel_ = pridajText(titulObj_, pismoTitulu, zlta);
    riadokLabel_ = pridajText(riadokObj_, pismoRiadku, biela);
    vrstva_->setActive(false);

    // The notice: a dark strip low on the screen, clear of the banner at the top (drawn above the whole
    // table), of the turn's strip and of the controls along the bottom edge; above everything else.
    uspech_ = platno->addChild("OznamUspechu");
    engine::RectTransform& u = uspech_->addRectTransform();
    u.setAnchors({0.5f, 0}, {0.5f, 0});
    u.setPivot({0.5f, 0});
    u.setSizeDelta({sirkaUspechu, vyskaUspechu});
    u.setAnchoredPosition({0, odspoduUspechu});
    auto* pozadie = uspech_->addComponent<engine::Image>();
    pozadie->color = {0.05f, 0.07f, 0.1f, 0.94f};
    pozadie->raycastTarget = false;
    for (auto [label, meno, y, v, pismo, farba] :
         {std::tuple{&uspechNadpis_, "OznamUspechuNadpis", -6.0f, 50.0f, 40.0f, zlta},
          std::tuple{&uspechTitul_, "OznamUspechuTitul", -56.0f, 62.0f, 52.0f, biela}}) {
        engine::GameObject* o = uspech_->addChild(meno);
        engine::RectTransform& t = o->addRectTransform();
        t.setAnchors({0, 1}, {1, 1});
        t.setPivot({0.5f, 1});
        t.setSizeDelta({-40, v});
        t.setAnchoredPosition({0, y});
        *label = pridajText(o, pismo, farba);
    }
    uspech_->setActive(false);
}

void Oznamy::ohlas(Oznam o) {
    ohlasene_.push_back(o);
    rad_.push_back(std::move(o));
    if (aktualny_) {
        // The one on the felt makes way soon, but never jumps into its fade-out.
        drzanie_ = std::max(std::min(drzanie_, drzanieSoZaradenymi), cas_ - nabeh);
    }
}

void Oznamy::ohlas(TextSkript& stol, Oznam o) {
    if (Oznamy* z = pre(stol)) {
        z->ohlas(std::move(o));
    }
}

Oznamy::Oznam Oznamy::kombinacia(const std::array<int, 6>& steny) {
    for (std::size_t f = 0; f < 6; ++f) {
        if (steny[f] == 6) {
            return {"OznamSestRovnakych",
                    "OznamKombinacia",
                    {std::to_string(rules::groupValue(static_cast<int>(f), 6))}};
        }
    }
    const int hodene = rules::countOf(steny);
    const char* kluc = nullptr;
    switch (rules::combinationOf(steny, hodene)) {
    case rules::Combination::Straight:
        kluc = "OznamPostupka";
        break;
    case rules::Combination::TwoTriples:
        kluc = "OznamDveTrojice";
        break;
    case rules::Combination::ThreePairs:
        kluc = "OznamTriPary";
        break;
    case rules::Combination::None:
        return {};
    }
    return {kluc, "OznamKombinacia", {std::to_string(rules::selectionValue(steny, hodene))}};
}

void Oznamy::ukazUspech(const std::string& titul) {
    radUspechov_.push_back(titul);
}

std::string Oznamy::titul() const {
    return aktualny_ && titulLabel_ ? titulLabel_->text : std::string();
}

std::string Oznamy::riadok() const {
    return aktualny_ && riadokLabel_ ? riadokLabel_->text : std::string();
}

std::string Oznamy::titulUspechu() const {
    return casUspechu_ >= 0 && uspechTitul_ ? uspechTitul_->text : std::string();
}

int Oznamy::konfety() const {
    int n = 0;
    for (const engine::GameObject* k : konfety_) {
        n += k->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

void Oznamy::zacniDalsi() {
    teraz_ = std::move(rad_.front());
    rad_.pop_front();
    aktualny_ = true;
    cas_ = 0;
    drzanie_ = teraz_.oslava ? drzanieOslavy : drzanieBezne;
    if (!rad_.empty()) {
        drzanie_ = drzanieSoZaradenymi;
    }
    const Lang& l = stol_->LMan();
    if (titulLabel_) {
        titulLabel_->text = vypln(l.getString(teraz_.kluc), teraz_.udaje);
        riadokLabel_->text = teraz_.podKluc.empty() ? "" : vypln(l.getString(teraz_.podKluc), teraz_.udaje);
    }
    // The confetti starts spread over the width, at different heights above the top edge.
    const float s = stol_->canvas() ? std::max(0.01f, stol_->canvas()->scaleFactor()) : 1.0f;
    const engine::Vec2 obr = engine::screenSize();
    unsigned stav = 7u;
    for (std::size_t i = 0; i < konfety_.size(); ++i) {
        konfety_[i]->setActive(teraz_.oslava);
        const float x = nahoda(stav) * obr.x / s;
        const float y = 40 + nahoda(stav) * 0.6f * obr.y / s;
        konfety_[i]->rectTransform()->setAnchoredPosition({x, y});
    }
    if (vrstva_) {
        vrstva_->setActive(true);
    }
}

void Oznamy::nastavAlfu(float a) {
    if (titulLabel_) {
        titulLabel_->setFadeAlpha(a);
        riadokLabel_->setFadeAlpha(a);
    }
}

namespace {

// What is drawn on the screen that an announcement must not lie over: the rectangle of every active object
// of the canvas that shows a text or a visible image, outside the announcements themselves and the
// curtain's own dimming (its "Pause" counts), and outside what stretches over the whole screen.
void prekazky(const engine::GameObject& o, const std::vector<const engine::GameObject*>& okrem,
              engine::Vec2 obr, std::vector<engine::Rect>& out) {
    if (!o.activeSelf() || std::find(okrem.begin(), okrem.end(), &o) != okrem.end()) {
        return;
    }
    if (const engine::RectTransform* rt = o.rectTransform()) {
        const engine::Rect r = rt->screenRect();
        const bool celaObrazovka = r.width >= obr.x * 0.95f && r.height >= obr.y * 0.95f;
        const bool naObrazovke = r.x < obr.x && r.x + r.width > 0 && r.y < obr.y && r.y + r.height > 0;
        bool vidno = false;
        // A text counts whether it is switched on or not (the help texts' option switches the info lines), so
        // that the place stays where it is when that changes.
        if (const auto* l = o.getComponent<engine::Label>()) {
            vidno = l->text.find_first_not_of(' ') != std::string::npos;
        }
        if (const auto* img = o.getComponent<engine::Image>()) {
            vidno = vidno || (img->enabled() && img->drawnAlpha() > 0.05f);
        }
        if (vidno && naObrazovke && !celaObrazovka) {
            out.push_back(r);
        }
    }
    for (const auto& c : o.children()) {
        prekazky(*c, okrem, obr, out);
    }
}

// The widest stretch of [od, po] that none of `prekazky` reaches into between the heights hore and dole.
std::pair<float, float> volnyUsek(const std::vector<engine::Rect>& prekazky, float od, float po, float hore,
                                  float dole, float medzera) {
    std::vector<std::pair<float, float>> volne{{od, po}};
    for (const engine::Rect& r : prekazky) {
        if (r.y >= dole || r.y + r.height <= hore) {
            continue;
        }
        std::vector<std::pair<float, float>> dalej;
        for (auto [a, z] : volne) {
            if (r.x - medzera > a) {
                dalej.emplace_back(a, std::min(z, r.x - medzera));
            }
            if (r.x + r.width + medzera < z) {
                dalej.emplace_back(std::max(a, r.x + r.width + medzera), z);
            }
        }
        volne = std::move(dalej);
    }
    std::pair<float, float> najsirsi{0, 0};
    for (auto [a, z] : volne) {
        if (z - a > najsirsi.second - najsirsi.first) {
            najsirsi = {a, z};
        }
    }
    return najsirsi;
}

} // namespace

void Oznamy::rozloz() {
    if (!titulObj_ || !stol_->canvas() || !stol_->canvas()->gameObject()) {
        return;
    }
    const float s = std::max(0.01f, stol_->canvas()->scaleFactor());
    const engine::Vec2 obr = engine::screenSize();
    std::vector<engine::Rect> prek;
    std::vector<const engine::GameObject*> okrem{vrstva_, uspech_};
    if (stol_->clona()) {
        okrem.push_back(stol_->clona());
        if (stol_->clona()->activeSelf()) {
            for (const auto& c : stol_->clona()->children()) {
                prekazky(*c, {}, obr, prek);
            }
        }
    }
    if (oslavaNadVysledkami()) {
        okrem.push_back(engine::find("PanelVyhodnotenie"));
    }
    prekazky(*stol_->canvas()->gameObject(), okrem, obr, prek);

    // The first height, from the one designed on down, where a band wide enough for the two lines is free of
    // every text and control. Where there is none (a panel covers the middle) the lines wait unseen.
    const float vyska = (vyskaTitulu + vyskaRiadku) * s;
    const float medzera = okraj * s;
    const float najmensia = std::min(obr.x - 2 * medzera, 900 * s);
    float hore = obr.y * stredVyska - vyskaTitulu * 0.5f * s;
    std::pair<float, float> usek{medzera, obr.x - medzera};
    bool najdene = false;
    for (float y = hore; y + vyska <= obr.y; y += 8 * s) {
        const auto u = volnyUsek(prek, medzera, obr.x - medzera, y - medzera * 0.5f,
                                 y + vyska + medzera * 0.5f, medzera);
        if (u.second - u.first >= najmensia) {
            usek = u;
            hore = y;
            najdene = true;
            break;
        }
    }
    volno_ = najdene;
    if (!najdene) {
        hore = obr.y * stredVyska - vyskaTitulu * 0.5f * s;
    }
    const float stred = hore + vyskaTitulu * 0.5f * s;
    const float x = (usek.first + usek.second) * 0.5f / s;
    const float w = std::max(1.0f, usek.second - usek.first) / s;
    titulObj_->rectTransform()->setSizeDelta({w, vyskaTitulu});
    titulObj_->rectTransform()->setAnchoredPosition({x, -stred / s});
    riadokObj_->rectTransform()->setSizeDelta({w, vyskaRiadku});
    riadokObj_->rectTransform()->setAnchoredPosition({x, -stred / s - (vyskaTitulu + vyskaRiadku) * 0.5f});
}

bool Oznamy::umiestniUspech() {
    if (!uspech_ || !stol_->canvas() || !stol_->canvas()->gameObject()) {
        return false;
    }
    const float s = std::max(0.01f, stol_->canvas()->scaleFactor());
    const engine::Vec2 obr = engine::screenSize();
    std::vector<engine::Rect> prek;
    std::vector<const engine::GameObject*> okrem{uspech_};
    if (stol_->clona()) {
        okrem.push_back(stol_->clona());
        if (stol_->clona()->activeSelf()) {
            for (const auto& c : stol_->clona()->children()) {
                prekazky(*c, {}, obr, prek);
            }
        }
    }
    prekazky(*stol_->canvas()->gameObject(), okrem, obr, prek);

    // From its designed place down to the bottom edge, then up from it: the first band where the whole strip
    // covers no text, control or panel. None (the results fill the screen): the notice waits for one.
    const float medzera = okraj * s;
    const float v = vyskaUspechu * s;
    const float sirka = std::min(sirkaUspechu * s, obr.x - 2 * medzera);
    const float navrh = obr.y - (odspoduUspechu + vyskaUspechu) * s;
    std::vector<float> vysky;
    for (float y = navrh; y + v <= obr.y; y += 8 * s) {
        vysky.push_back(y);
    }
    for (float y = navrh - 8 * s; y >= 0; y -= 8 * s) {
        vysky.push_back(y);
    }
    for (float y : vysky) {
        const auto u =
            volnyUsek(prek, medzera, obr.x - medzera, y - medzera * 0.5f, y + v + medzera * 0.5f, medzera);
        if (u.second - u.first >= sirka) {
            engine::RectTransform* r = uspech_->rectTransform();
            r->setSizeDelta({sirka / s, vyskaUspechu});
            r->setAnchoredPosition({((u.first + u.second) * 0.5f - obr.x * 0.5f) / s, (obr.y - y - v) / s});
            return true;
        }
    }
    return false;
}

void Oznamy::pohniKonfety(float dt) {
    if (!teraz_.oslava || !stol_->canvas()) {
        return;
    }
    const float s = std::max(0.01f, stol_->canvas()->scaleFactor());
    const engine::Vec2 obr = engine::screenSize();
    const float vyska = obr.y / s;
    for (std::size_t i = 0; i < konfety_.size(); ++i) {
        engine::RectTransform* r = konfety_[i]->rectTransform();
        engine::Vec2 p = r->anchoredPosition();
        const engine::Vec3 m = konfetyPohyb_[i];
        p.y -= m.x * dt;
        p.x += std::sin(m.y + cas_ * 2.5f) * 60 * dt;
        if (p.y < -vyska - 40) {
            p.y += vyska + 80; // round again from the top while the celebration lasts
        }
        r->setAnchoredPosition(p);
        // A flat piece turning over: its width comes and goes.
        r->setSizeDelta({4 + 20 * std::abs(std::cos(m.z * cas_ + m.y)), 34});
    }
}

bool Oznamy::oslavaNadVysledkami() const {
    return aktualny_ && teraz_.oslava && stol_ && !(stol_->clona() && stol_->clona()->activeSelf());
}

void Oznamy::update() {
    if (!stol_ || !vrstva_) {
        return;
    }
    const float dt = engine::time().deltaTime;
    if (!aktualny_ && !rad_.empty()) {
        zacniDalsi();
    } else if (aktualny_) {
        cas_ += dt;
    }
    if (aktualny_ && cas_ >= nabeh + drzanie_ + dozneni) {
        aktualny_ = false;
        if (!rad_.empty()) {
            zacniDalsi();
        } else {
            vrstva_->setActive(false);
        }
    }
    if (aktualny_) {
        float mierka = 1;
        float alfa = 1;
        if (cas_ < nabeh) {
            const float k = cas_ / nabeh;
            mierka = zvacsenie - (zvacsenie - 1) * (1 - (1 - k) * (1 - k) * (1 - k));
            alfa = k;
        } else if (cas_ > nabeh + drzanie_) {
            const float k = std::min(1.0f, (cas_ - nabeh - drzanie_) / dozneni);
            mierka = 1 + 0.08f * k;
            alfa = 1 - k;
        } else if (teraz_.oslava) {
            mierka = 1 + 0.05f * std::sin((cas_ - nabeh) * 5);
        }
        rozloz();
        titulObj_->transform().setLocalScale({mierka, mierka, 1});
        nastavAlfu(volno_ ? alfa : 0);
        pohniKonfety(dt);
        for (engine::GameObject* k : konfety_) {
            if (auto* img = k->getComponent<engine::Image>()) {
                img->setFadeAlpha(alfa);
            }
        }
    }

    // Above the table and its side panels, under the curtain (a frozen one stays behind it) and under the
    // statistics and results, which come above everything once opened: it never covers their texts, and the
    // winner's confetti falls around the results.
    engine::GameObject* clona = stol_->clona();
    if (oslavaNadVysledkami()) {
        // The winner's words are the one announcement that comes over the results: they open at the same
        // moment and cover the middle, and the words last only while the celebration does.
        if (vrstva_->parent() && vrstva_->siblingIndex() + 1 != vrstva_->parent()->childCount()) {
            vrstva_->setAsLastSibling();
        }
    } else if (clona && clona->parent() == vrstva_->parent()) {
        const std::size_t c = clona->siblingIndex();
        const std::size_t v = vrstva_->siblingIndex();
        if (v > c) {
            vrstva_->setSiblingIndex(c);
        } else if (v + 1 < c) {
            vrstva_->setSiblingIndex(c - 1);
        }
    }
    if (uspech_ && uspech_->siblingIndex() + 1 != uspech_->parent()->childCount()) {
        uspech_->setAsLastSibling();
    }

    // The notice runs on real time.
    if (casUspechu_ < 0 && !radUspechov_.empty() && umiestniUspech()) {
        uspechTitul_->text = radUspechov_.front();
        uspechNadpis_->text = stol_->LMan().getString("UspechOdomknuty");
        radUspechov_.pop_front();
        casUspechu_ = 0;
        uspech_->setActive(true);
    } else if (casUspechu_ >= 0) {
        casUspechu_ += engine::time().unscaledDeltaTime;
    }
    if (casUspechu_ >= uspechNabeh + uspechDrzanie + uspechDozneni) {
        casUspechu_ = -1;
        uspech_->setActive(false);
    } else if (casUspechu_ >= 0) {
        // What opened after the notice took its place (the results zooming in) may now lie under it: it moves
        // to a free place again, and stays unseen while there is none.
        const bool volne = umiestniUspech();
        float a = 1;
        if (!volne) {
            a = 0;
        } else if (casUspechu_ < uspechNabeh) {
            a = casUspechu_ / uspechNabeh;
        } else if (casUspechu_ > uspechNabeh + uspechDrzanie) {
            a = 1 - (casUspechu_ - uspechNabeh - uspechDrzanie) / uspechDozneni;
        }
        for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
                 uspech_->getComponent<engine::Image>(), uspechNadpis_, uspechTitul_}) {
            if (g) {
                g->setFadeAlpha(a);
            }
        }
    }
}
