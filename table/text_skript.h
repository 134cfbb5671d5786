#pragma once
// The controller of the game table (scene "hlScena", on the object "ovladanie"). It is the one place where
// the six dice, the two action buttons, the table's labels and sounds and the side panels meet.
//
// One class, one file per concern:
//   setup.cpp     scene start, a game set up from the game state, a new game, clock, back key, quit
//   turn.cpp      the throw, its evaluation, selection taps, passing, button states, info lines, sounds
//   log.cpp       the game log of the computer players' turns
//   results.cpp   results, statistics, players list and the leave-the-table window
//   panels.cpp    glides, zoom, the side panels' ears and the pause curtain
//   language.cpp  the table's captions
//   computer_player.cpp  the computer player's turn, throws and taps
//   achievements.cpp  achievements and leaderboard scores for the game services
//   advertising.cpp   the banner, the interstitials and the ad-free edition's link
//
// Everything runs on the engine's main thread: hooks, bound actions and timed sequences. Nothing is locked;
// sequences hand over through plain flags that they poll.

#include "dice/dieces.h"
#include "engine/ads/ads.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "menus/lang.h"
#include "model/hrac.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StolKocky;
namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class Transform;
} // namespace engine

namespace optimum {
enum class Strength; // dice/optimum/strengths.h
struct Choice;
} // namespace optimum

class TextSkript : public engine::Component {
public:
    // An advertising handle; id 0 is none (no banner created, no interstitial delivered).
    struct Reklama {
        int id = 0;
        explicit operator bool() const { return id != 0; }
    };

    // Exposes the actions the scene binds its controls to (onClick="ovladanie.<action>").
    TextSkript();
    ~TextSkript() override;

    // --- Constants and what lives for the whole run ---

    static constexpr std::uint8_t zvSelect = 0;   // selection changed (the dice set plays it)
    static constexpr std::uint8_t zvHore = 1;     // the start of every throw
    static constexpr std::uint8_t zvDeselect = 2; // a die deselected (the dice set plays it)
    static constexpr std::uint8_t zvTaDa = 3;     // all six dice selected or set aside, throw allowed
    static constexpr std::uint8_t zvBankrot = 4;  // a bankruptcy
    static constexpr std::uint8_t zvNic = 5;      // a zero throw that is not a bankruptcy
    static constexpr std::uint8_t zvNext = 6;     // every pass
    static constexpr std::uint8_t zvPotlesk = 7;  // the results panel opens
    static constexpr int CLOVEK = 0;
    static constexpr int POCITAC = 1;
    static constexpr int freqR = 3000;
    // The own player's running points total and won games for the leaderboards (loaded at sign-in by the
    // main menu, which holds them: menus/prihlasenie.h).
    static std::int64_t& TotalScore();
    static std::int32_t& TotalVictories();
    // Achievement counters that live for the whole run (in its owner, BehHry).
    static int& pocVyhierZaSebou();
    static int& pocPostupiekVjednejHre();
    static int& poc3x2vJednejHre();

    // --- The table's state, read-only (each field below, in the private part, says what it is) ---

    const engine::Vec3& startPolohaPaneluHracov() const { return startPolohaPaneluHracov_; }
    const engine::Vec3& endPolohaPaneluHracov() const { return endPolohaPaneluHracov_; }
    const engine::Vec3& polohaStatistiky() const { return polohaStatistiky_; }
    const engine::Vec3& newPolohaStatistiky() const { return newPolohaStatistiky_; }
    const engine::Vec3& polohaVyhodnotenia() const { return polohaVyhodnotenia_; }
    const engine::Vec3& newPolohaVyhodnotenia() const { return newPolohaVyhodnotenia_; }
    const engine::Vec3& startPolohaLogu() const { return startPolohaLogu_; }
    const engine::Vec3& endPolohaLogu() const { return endPolohaLogu_; }
    bool panelHracovIsOpen() const { return panelHracovIsOpen_; }
    bool panelLoguIsOpen() const { return panelLoguIsOpen_; }
    bool statIsOpen() const { return statIsOpen_; }
    engine::GameObject* tlNovaHra() const { return tlNovaHra_; }
    engine::GameObject* clona() const { return clona_; }
    engine::GameObject* tlPauza() const { return tlPauza_; }
    Dieces* allK() const { return allK_.get(); }
    const std::vector<engine::AudioSource*>& zvuk() const { return zvuk_; }
    int PCaleboClovek() const { return PCaleboClovek_; }
    engine::Canvas* canvas() const { return canvas_; }
    const std::string& hlaskaNic() const { return hlaskaNic_; }
    const std::string& hlaskaBANKROT() const { return hlaskaBANKROT_; }
    bool zobrazDialogUkoncenia() const { return zobrazDialogUkoncenia_; }
    const std::vector<Hrac*>& arrayHraci() const { return arrayHraci_; }
    int bodyAktualnehoVitaza() const { return bodyAktualnehoVitaza_; }
    const Lang& LMan() const { return LMan_; }
    double timer() const { return timer_; }
    int pocHodovVsetkymiZaSebou() const { return pocHodovVsetkymiZaSebou_; }
    Reklama bannerView() const { return bannerView_; }
    Reklama interstitial() const { return interstitial_; }
    bool zobrazenyBanner() const { return zobrazenyBanner_; }
    int R() const { return R_; }

    // --- Engine hooks ---

    // Scene start: finds and arranges the table's objects, builds the dice set, sets up the game.
    void start() override;
    // Clock, back key, refresh of the open information panels.
    void update() override;
    // The leave-the-table window while zobrazDialogUkoncenia is set.
    void onGui() override;
    // Appends the stop line to the log and saves the game state.
    void onApplicationQuit() override;

    // --- Set-up and new game ---

    // Labels, buttons and the current player's turn from the game state (Ready).
    void nastavNovuHru();
    // A new game with the same players after a finished one (action of "tlNovaHra").
    void novaHra();
    // The table's captions from the language of the game state; sets hlaskaBANKROT and hlaskaNic.
    void nastavJazyk();
    // What the back key does: after a finished game it leaves for the main menu, otherwise it opens the
    // leave-the-table window.
    void spat();
    // Action of the pause curtain's "tlOdist", shown where the platform has no back key: as the back key.
    void opustitStol();

    // --- The turn ---

    // The throw (action of "tlHod"; the computer calls it too).
    void hodKockami();
    // Evaluates the finished throw; called by the die whose settling completes the six values.
    void dokoncHodKockami();
    // A tap on the lying free die `poradie` (0..5): throws it again when it has no value, else toggles it.
    void SpracujSelekt(int poradie);
    // Carries die `cKocky` back to its start position in 0.5 s; its physics state is left as it is, so a
    // lying die drops again from there.
    void vyhodKocku(int cKocky);
    // Pass (action of "tlDalsi"): banks, checks the limit, hands the dice on or ends the game.
    void dalsiHrac();
    // Resets the dice for the next player without moving them.
    void pripravaPredDalsimHracom();
    // The pass itself: banks, checks the limit and hands the dice on; with zacatTah the next player's turn
    // begins (dalsiHrac), without it the dice only change hands, as when the table is left.
    void odovzdajKocky(bool zacatTah);
    // Enable or disable "tlHod" / "tlDalsi"; a button is enabled only on a person's turn. povolenieHodu
    // stores `povoleny` itself in allK->jePovolenyHod.
    void povolenieHodu(bool povoleny);
    void povolenieDalsieho(bool povoleny);
    // Text and colour of the info line "txtMaloStaci" and of the computer's speech line "txtPChlaska".
    void txtInfo(const std::string& hlasenie, engine::Color farba);
    void txtPChlaska(const std::string& hlasenie, engine::Color farba);
    // Plays zvuk[cZvuku] while sounds are on.
    void prehrajZvuk(int cZvuku);
    // Action of the pause control: raises or lowers the curtain.
    void pauza();

    // --- Computer player (sequences start eagerly; they belong to this controller) ---

    engine::Sequence algoritmus();
    engine::Sequence HodKockamiAuto();
    bool mamHodit();
    engine::Sequence oznacallK();
    // Taps up to `kolko` free, unselected dice showing face value N (1..6), in die order.
    engine::Sequence vyselektujN(int N, int kolko);
    engine::Sequence klikniNaKocku(int i);

    // --- Game log ---

    // Appends `udaje` to the game state's log and shows the whole log in "txtLog".
    void pridajDoLogu(const std::string& udaje);
    // "LogHodene" + each die's face value and a space (". " for a die set aside) + CR LF.
    void hodeneKockyDoLogu();
    // "LogZvolene" + the face of each die kept from this throw, ". " for the others + CR LF.
    void vybrateKockyDoLogu();

    // --- Results, statistics, players list ---

    // Shows the ranked results and empties the kept log, then makes the end-of-game reports.
    void vyhodnotenie();
    // One line of the results: the rank (equal points share one, the next different score takes the next
    // number: 1, 1, 2) and the player.
    struct Miesto {
        int poradie = 0;
        const Hrac* hrac = nullptr;
    };
    // The results' lines, from arrayHraci in the order vyhodnotenie sorted it.
    std::vector<Miesto> poradieVysledkov() const;
    // Hides the results, offers a new game and pauses the table.
    void closeVyhodnotenie();
    void openStat();
    void closeStat();

    // --- Panels and animations ---

    // Glides `thisTransform` from startPos to endPos in `time` seconds of game time; when it ends and the
    // players panel is closed, the pause control comes back.
    engine::Sequence MoveObject(engine::Transform& thisTransform, engine::Vec3 startPos, engine::Vec3 endPos,
                                float time);
    // The same glide after a wait of `time` seconds (for any positive oneskorenie).
    engine::Sequence MoveObjectLate(engine::Transform& thisTransform, engine::Vec3 startPos,
                                    engine::Vec3 endPos, float time, float oneskorenie);
    // Zooms the object in from scale 0 to 1 in 46 steps of at least 0.01 s.
    engine::Sequence ZoomObject(engine::Transform& thisTransform);
    static double DegreeToRadian(double angle);
    void openPanelHracov();
    void closePanelHracov();
    void uchoPaneluHracov();
    void openPanelLogu();
    void closePanelLogu();
    void uchoLogu();
    // Raises the curtain and pauses (time scale 0), or lowers it and resumes.
    void zobrazClonu();

    // --- Advertising ---

    // A new ad request with the table's keyword and extra parameter.
    engine::ads::AdRequest createAdRequest();
    void RequestBanner();
    void RequestInterstitial();
    void DestroyBannerAd();
    void DestroyInterstAd();
    // Action of "tlPlnaVerzia": opens the store link of the ad-free edition.
    void plnaVerzia();
    void HandleInitCompleteAction(int initstatus);

private:
    // --- The table's state, in declared order (read through the accessors above) ---

    // Closed and open position of the players panel "PanelHracov"; it opens towards the right.
    engine::Vec3 startPolohaPaneluHracov_{};
    engine::Vec3 endPolohaPaneluHracov_{};
    // Shown and hidden position of the statistics panel "PanelStatistika".
    engine::Vec3 polohaStatistiky_{};
    engine::Vec3 newPolohaStatistiky_{};
    // Shown and hidden position of the results panel "PanelVyhodnotenie".
    engine::Vec3 polohaVyhodnotenia_{};
    engine::Vec3 newPolohaVyhodnotenia_{};
    // Closed and open position of the log panel "PanelLog"; it opens towards the left.
    engine::Vec3 startPolohaLogu_{};
    engine::Vec3 endPolohaLogu_{};
    bool panelHracovIsOpen_ = false;
    bool panelLoguIsOpen_ = false;
    bool statIsOpen_ = false;
    // Scene objects held from the scene start on; they live as long as the scene.
    engine::GameObject* tlNovaHra_ = nullptr;
    engine::GameObject* clona_ = nullptr;
    engine::GameObject* tlPauza_ = nullptr;
    // The dice set; created at each scene start (null before it).
    std::unique_ptr<Dieces> allK_;
    // What the dice ask of the table; made with the dice set and gone with the table.
    std::shared_ptr<StolKocky> stolKociek_;
    // The sound sources of "ovladanie" in component order, indexed by the slots below.
    std::vector<engine::AudioSource*> zvuk_;
    // Type of the current player (CLOVEK or POCITAC); set whenever a turn begins.
    int PCaleboClovek_ = 0;
    // The canvas of "Canvas"; its scale factor sizes the panels' slides and the modal window.
    engine::Canvas* canvas_ = nullptr;
    // Info texts of a zero throw and of a bankruptcy; the language's "Nic" and "Bankrot" from scene start on.
    std::string hlaskaNic_ = "nič";
    std::string hlaskaBANKROT_ = "BANKROT";
    // The leave-the-table window is shown.
    bool zobrazDialogUkoncenia_ = false;
    // The players in roster order (pointers into the game state's roster), sorted for the results.
    std::vector<Hrac*> arrayHraci_;
    // Banked total of the latest player whose bank reached the points limit; 0 until then.
    int bodyAktualnehoVitaza_ = 0;
    // The UI texts of the chosen language.
    Lang LMan_;
    // Game clock of this table visit, in seconds of game time. Double, because a float summing frame times
    // drifts by seconds an hour (it has about 0.0002 s of resolution at 3600 s), which the clock and the
    // hour achievements would show.
    double timer_ = 0;
    // Throws of all six dice again in the current turn; cleared at every pass.
    int pocHodovVsetkymiZaSebou_ = 0;
    Reklama bannerView_{};
    Reklama interstitial_{};
    // The banner is meant to be visible during the current turn.
    bool zobrazenyBanner_ = true;
    // The next advertising cadence step to reach, in steps of freqR points.
    int R_ = 1;

    // --- What only the table itself reads and writes ---

    // The side panels, held from the scene start on; they live as long as the scene.
    engine::GameObject* panelHracov = nullptr;
    engine::GameObject* panelLogu = nullptr;
    // The computer may throw again: set when one of its selections of a face finishes.
    bool mozemOpakovatHod = false;
    // The computer has decided to stop throwing; true once a game is set up.
    bool koniecHodu = false;
    // One of the computer's tap sequences is running.
    bool SubBezi = false;
    // Title shown in "txtNazov".
    std::string nazovHry;
    bool timeStarted = true;
    // The one-, two- and three-hour achievements were reported during this visit.
    bool hodina1 = false;
    bool hodina2 = false;
    bool hodina3 = false;

    // Tests reach the private parts through this.
    friend struct TextSkriptPristup;
    friend class PohladNaStol;

    // --- Set-up helpers ---

    // The active scene object named `meno`; null (and one error line naming it) when it is missing or
    // inactive.
    static engine::GameObject* najdi(const std::string& meno);
    // Sets the text of the first label on the object `meno` or its descendants; does nothing when missing.
    static void nastavText(const std::string& meno, const std::string& text);
    // The text of that label, "" when missing.
    static std::string citajText(const std::string& meno);
    // The screen width in pixels.
    static float sirkaObrazovky();
    // The shift unit: the canvas scale factor × 100, truncated.
    int posun() const;
    // Hours/minutes/seconds as "{0:00}:{1:00}:{2:00}" (two digits each, more for hours above 99).
    static std::string formatCasu(int h, int m, int s);
    // Enables or disables a button by name with its colours.
    void nastavTlacidlo(const std::string& meno, bool povoleny);

    // --- Results helpers ---

    void openVyhodnotenie();
    void vyplnStatistiku();
    void vyplnZoznamHracov();
    void ukoncovacieOkno(int windowID);
    // The info line shows that the current player's throw has just scored nothing: the turn is lost, and
    // leaving now must pass the dice first, or the same player would throw again at the return.
    bool poNulovomHode() const;
    // The back key that closed the leave-the-table window is still held; it opens nothing until released.
    bool spatZatvorilo_ = false;

    // --- Achievements and advertising at the points of the turn that drive them ---

    // Achievements for the kept dice; called at every throw and pass.
    void vyhodnotNiektoreUspechy();
    // End-of-game reports to the game services (after the results are shown).
    void uspechyNaKonciHry();
    // The one-, two- and three-hour achievements for `h` whole hours at the table.
    void uspechyCasu(int h);
    // Initialises the advertising SDK at scene start.
    void inicializujReklamy();
    // The advertising cadence at a pass: `a` is the current player's new total.
    void kadenciaReklamy(int a);
    // End of each throw: show the banner when it is meant to be visible.
    void zobrazBannerPriHode();
    // End of a turn change: hide or show the banner and invert zobrazenyBanner.
    void prepniBanner();
    // The results panel was closed: show an interstitial when one is ready.
    void zobrazInterstitial();
    // Counts the interstitial loads, so that only the latest one's interstitial is kept.
    int poslednaZiadostInterstitial = 0;

    // --- Layout at every screen size (layout.cpp) ---

    // An object the layout places, with its anchored position (canvas units) as the scene designed it.
    struct Navrh {
        engine::GameObject* objekt = nullptr;
        engine::Vec2 poloha{};
    };
    // Reads the designed places of the panels, buttons and the turn's strip, and the camera's, before the
    // scene start moves anything.
    void zapamatajNavrh();
    // Places the panels (their open and closed or shown and hidden positions, each at the one its state
    // asks for), the buttons, the turn's strip and the camera for the screen and canvas scale of now.
    // Called at the scene start and whenever either changes.
    void rozlozStol();
    // Moves the camera back along its view, from the scene's place, just as far as the felt's whole width
    // and height need at this aspect (on a narrow screen its width decides); where the scene's camera
    // frames the felt already, it stays.
    void zarovnajKameru();
    // Keeps the dice out from under the buttons over the felt at this screen size: the dice's start
    // positions move towards the player until a waiting die is clear of them, and an invisible wall stands
    // on the felt where a die lying there would be under one, so that a die thrown there bounces back.
    void chranPodTlacidlami();
    std::array<engine::Vec3, 6> navrhStartu_{};
    bool mamNavrhStartu_ = false;
    std::array<engine::Vec3, 6> navrhOdkladania_{}; // the set-aside dice's places as designed
    std::array<engine::Vec3, 6> navrhKociek_{};     // where the scene lays the dice of a new table
    std::array<engine::Vec3, 6> posunKociek_{};     // how far the layout moved each of them from there
    std::vector<engine::GameObject*> zabrany_;
    // The scale a panel is drawn at: 1, or less where the screen is too small for it.
    float plnaMierka(const engine::Transform& t) const;
    // The side panel opened last is drawn above the other; the statistics and results above all else.
    void navrch(engine::GameObject* panel);
    // The new-game button shows while it is offered, except under the open log panel.
    void ukazNovuHru();
    Navrh navrhHracov_, navrhLogu_, navrhStatistiky_, navrhVyhodnotenia_, navrhInfo_, navrhMaloStaci_,
        navrhPChlaska_;
    std::vector<Navrh> navrhTlacidiel_; // tlHod, tlDalsi, tlPauza, tlNovaHra
    engine::Vec3 navrhKamery_{};
    engine::Quat navrhOtoceniaKamery_{};
    bool mamNavrhKamery_ = false;
    float mierkaHracov_ = 1, mierkaStatistiky_ = 1, mierkaVyhodnotenia_ = 1;
    engine::Vec2 rozlozeneNa_{}; // the screen size of the last layout
    float rozlozenaMierka_ = 0;  // and its canvas scale
    int rozlozenie_ = 0;         // counts the layouts: a panel glide started before the latest one ends
    bool vyhodnotenieOtvorene_ = false;
    bool novaHraPonuknuta_ = false;

    // --- What the table explains on its info lines (turn.cpp, results.cpp) ---

    // Shows an added explanation on the speech line, after what the turn shows there (a person's turn shows
    // nothing there); zrusDodatok takes it away again while it is still the one shown.
    void dodatok(const std::string& text, engine::Color farba);
    void zrusDodatok();
    // In the last round: names the players whose turns remain, the current one first.
    void ukazPosledneKolo();
    // Moves the players list's highlight to the current player's row.
    void zvyrazniHraca();
    std::string dodatokZaklad_, dodatokText_;

    // The choice of a computer player stronger than the seed's after the scoring throw that lies on the
    // table (computer_strengths.cpp); its turn is the seed's (algoritmus).
    optimum::Choice volbaSily(optimum::Strength sila) const;
};

// What a program that plays the table by itself (the sim) sees of it and does to it, and nothing more: the
// dice set, the pause curtain that the advertising cadence lowers, and the results' ranking.
class PohladNaStol {
public:
    explicit PohladNaStol(TextSkript& stol) : stol_(stol) {}
    // The dice set; null before the table has started.
    Dieces* kocky() const { return stol_.allK(); }
    // The curtain is down: the table stands still until it is lifted, as a tap on the pause control does;
    // zdvihniClonu lifts it when it is down.
    bool clonaDole() const;
    void zdvihniClonu() const;
    std::vector<TextSkript::Miesto> poradie() const { return stol_.poradieVysledkov(); }

private:
    TextSkript& stol_;
};
