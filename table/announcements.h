#pragma once
// What the table announces over the felt, big and briefly, so that nobody misses it: a zero throw, a
// bankruptcy, hot dice, a combination of six dice, the points banked at a pass, the last round and who still
// throws, and the winner with a little confetti. Game events, not help: they show whatever the help-texts
// option says, on a computer's turn as on a person's.
//
// One announcement shows at a time and the others wait their turn; each grows in, holds and fades out on
// game time, so the pause curtain freezes it where it is. They are labels of the table's canvas with the dark
// outline of the table's texts, drawn above the table and its side panels but under the curtain and under the
// statistics and results once those are opened, and they take no presses.
//
// The same layer shows the notice of an achievement that the game services report unlocked, as a platform
// shows its own: low on the screen where it covers no other text, control or panel (it waits while there is
// no such place), for a few seconds of real time, above everything, taking no presses.

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

class TextSkript;

namespace engine {
class GameObject;
class Label;
} // namespace engine

class Oznamy : public engine::Component {
public:
    struct Oznam {
        // The key of the big line and of the line under it ("" for none). Both may hold {0}, {1}, … which
        // take the entries of `udaje` (points and names) in order.
        std::string kluc;
        std::string podKluc;
        std::vector<std::string> udaje;
        // The winner's: confetti, and a longer hold.
        bool oslava = false;
        bool operator==(const Oznam&) const = default;
    };

    // Adds the layer to the table's controller at the scene start and listens for unlocked achievements.
    static void pridaj(TextSkript& stol);
    // The table's layer; null before pridaj (a table started without it announces nothing).
    static Oznamy* pre(TextSkript& stol);

    // Queues an announcement; it shows after the ones before it.
    void ohlas(Oznam o);
    // The same on the table's layer, when it has one.
    static void ohlas(TextSkript& stol, Oznam o);
    // The announcement of a throw of six dice (face counts) that shows a straight, three pairs, two triples
    // or six of a kind, with the points it is worth; an empty key for any other throw.
    static Oznam kombinacia(const std::array<int, 6>& steny);
    // Queues the notice of an unlocked achievement with its title.
    void ukazUspech(const std::string& titul);

    // Every announcement raised at this table, in order (tests).
    const std::vector<Oznam>& ohlasene() const { return ohlasene_; }
    // An announcement is on the felt now or waiting for its turn.
    bool bezi() const { return aktualny_ || !rad_.empty(); }
    // Seconds of game time the one on the felt has shown so far; 0 when none.
    float cas() const { return aktualny_ ? cas_ : 0; }
    // The texts on the felt now ("" when none), whether they are drawn (false while no place on the screen is
    // free of other texts), and the notice's title while it shows.
    bool viditelny() const { return aktualny_ && volno_; }
    // The winner's celebration under way with no curtain up: drawn over the results that open with it.
    bool oslavaNadVysledkami() const;
    std::string titul() const;
    std::string riadok() const;
    std::string titulUspechu() const;
    // The objects drawn (tests look at their rectangles).
    engine::GameObject* vrstva() const { return vrstva_; }
    engine::GameObject* oznamUspechu() const { return uspech_; }
    int konfety() const;

    // Texts of a key with its figures put in for {0}, {1}, …
    static std::string vypln(std::string text, const std::vector<std::string>& udaje);

    ~Oznamy() override;
    void update() override;

private:
    void vytvor();
    void zacniDalsi();
    void rozloz();
    void pohniKonfety(float dt);
    void nastavAlfu(float a);
    // Places the notice where it covers nothing else; false while there is no such place.
    bool umiestniUspech();

    TextSkript* stol_ = nullptr;
    engine::GameObject* vrstva_ = nullptr;
    engine::GameObject* titulObj_ = nullptr;
    engine::GameObject* riadokObj_ = nullptr;
    engine::Label* titulLabel_ = nullptr;
    engine::Label* riadokLabel_ = nullptr;
    std::vector<engine::GameObject*> konfety_;
    std::vector<engine::Vec3> konfetyPohyb_; // per piece: fall speed, sway phase, flip speed

    std::deque<Oznam> rad_;
    std::vector<Oznam> ohlasene_;
    bool aktualny_ = false;
    Oznam teraz_{};
    float cas_ = 0;
    float drzanie_ = 0;
    bool volno_ = true; // the lines found a free place on the screen

    engine::GameObject* uspech_ = nullptr;
    engine::Label* uspechNadpis_ = nullptr;
    engine::Label* uspechTitul_ = nullptr;
    std::deque<std::string> radUspechov_;
    float casUspechu_ = -1; // real seconds the notice on screen has shown; -1 when none

    int posluchac_ = 0;
};
