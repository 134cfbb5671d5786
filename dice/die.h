#pragma once
// One die of the table: the record that the dice set, the turn flow and the computer player read and write
// directly. The die's physical behaviour (reading its face, settling, taps) lives on the same component.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Dieces;
namespace engine {
class BoxCollider;
class RigidBody;
} // namespace engine

// What a die asks of the table it lies on. The table hands each of its dice a link to the one it keeps
// (Die::pripojStol) and drops it when it goes itself: a die never calls a table that went with an earlier
// scene, and a die without a table (a tool, a test of the die alone) stands by itself.
struct StolKocky {
    // The dice set of the table; null until the table has made it.
    std::function<Dieces*()> kocky;
    // A person, not the computer, is on turn.
    std::function<bool()> hraOsoba;
    // The last of the six dice has settled: the throw is handed on.
    std::function<void()> hodDopadol;
    // A tap on die `poradie` (0..5) while selecting.
    std::function<void(int)> vyber;
    // Die `poradie` (0..5) goes back to its start position and drops again.
    std::function<void(int)> vrat;
};

class Die : public engine::Component {
public:
    // The looks of a die; callers load them with engine::Resources::texture and pass them to nastavTexturu.
    static constexpr std::string_view texturaVolna = "Textures/d6/d6-green-dots";
    static constexpr std::string_view texturaVybrata = "Textures/d6/d6-yellow-dots";
    static constexpr std::string_view texturaOdlozena = "Textures/d6/d6-red-dots";

    // Face index (0..5) read in the latest frame while the die moved; -1 when that frame showed no face.
    int value = 0;
    // Face index the die came to rest on; -1 while it has none.
    int ustalenaHodnotaKocky = -1;
    // Selected in the current throw; stays true once the die is set aside.
    bool isSelected = false;
    // False while the die is set aside in an earlier throw of the turn.
    bool isEnabled = true;

    // Shows `textura` on the die's material. A die without a renderer (as in unit tests) only keeps it.
    void nastavTexturu(engine::Texture textura);
    // The table this die lies on (see StolKocky).
    void pripojStol(std::weak_ptr<const StolKocky> stol) { stol_ = std::move(stol); }
    // The texture last given to the die.
    engine::Texture textura() const { return textura_; }

    // Moving: the squared length of the body's velocity, or else of its angular velocity, is at least
    // 0.001. A kinematic die reports no motion, so a die carried by a glide is not rolling.
    bool rolling() const;

    // A tap on the die, by a person or by the computer player. Nothing while the dice set refuses taps; a
    // waiting die drops from where it is; a lying free die that has finished moving goes to the controller's
    // selection.
    void oznacKocku();
    // The same for a swipe over the die: a waiting die is released with the finger's velocity `svih`
    // across the felt (units/s, as the finger moves over the table at the die's height), scaled down and
    // bounded; a swipe that hardly moves is a tap.
    void oznacKockuSvihom(engine::Vec3 svih);

    // Finds the controller on "ovladanie" and gives the die's body and collider the physical tuning.
    void start() override;
    // Reads the face while the die moves, settles it when the die comes to rest, spins a waiting die.
    void update() override;
    // Hover releases a waiting die; a press taps it. Both only while the game runs on a person's turn.
    void onPointerHover() override;
    void onPointerDown() override;
    // For a script's print: "state=" waiting, rolling, settled, unread, selected or set-aside, the face
    // value that was read ("face=3") of a die that has one, and for a die that lies on the felt the face
    // value that is up now ("up=3").
    std::string describe() const override;

    // The face index (0..5) that points up now: the one whose direction is nearest to straight up, whatever
    // the die lies on. What the player sees on top, beside what was read.
    int stenaHore() const;
    // A die set aside keeps showing the face that scored until the turn ends: it is turned flat onto face
    // index `stena` (the least turn that brings that face up, so its heading stays) and its body is made
    // kinematic, so that the dice thrown next bounce off it instead of knocking it over. The next lift
    // of the die gives it back to the throw.
    void drzStenu(int stena);

    // The orientation in which face index `stena` (0..5) is up, for the face layout HitVector gives; the
    // identity (face 5 up) for any other value. Scripted throws lay dice to rest with it.
    static engine::Quat natocenieHore(int stena);

    // The spin of waiting dice is random; a fixed seed makes a headless run repeat exactly. The stream
    // belongs to the run (BehHry): this seeds the current one's.
    static void nastavNahodu(unsigned seed);

protected:
    // Casts a vertical ray from above against this die's collider only. On a hit it stores the direction of
    // the hit point in the die's own frame in localHitNormalized and gives true; a miss leaves it as it was.
    bool localHit();
    // Direction in the die's own frame of face value `side` (1..6); the zero vector for any other side.
    static engine::Vec3 HitVector(int side);
    // v − validMargin < t < v + validMargin.
    bool valid(float t, float v) const;

private:
    // Tests reach the private parts through this.
    friend struct DiePristup;

    // Recomputes value from localHitNormalized: the face nearest to the up direction, or −1.
    void GetValue();
    // The die's index in the set, from the digit of its object's name (kocka1 → 0).
    int oznacenaKocka() const;
    void mysPonadKocku(engine::Vec3 svih);
    // The release of a waiting die: it drops with the spin it had while waiting and the push of `svih`
    // (nothing for a tap: a small push in a random direction).
    void uvolni(engine::RigidBody& body, std::optional<engine::Vec3> svih);
    // The pointer's velocity this frame carried onto the felt at the die's height (units/s).
    engine::Vec3 svihUkazovatela() const;
    // Clears the settled value of every other free die of `kocky` that moves again; whether there was one.
    bool zastavOtrasene(Dieces& kocky) const;
    // A free die that ended outside the box of the table (it tunnelled through a wall, say) would never
    // settle and would hang the turn: it is carried back to its start position and drops again.
    void skontrolujPolohu();

    // The die has been seen moving since it last settled, so a settle is due when it comes to rest.
    bool kockaPada = false;

protected:
    // Unit direction in the die's own frame from its centre to where a vertical ray from above meets it.
    engine::Vec3 localHitNormalized{0, 0, 0};
    // Tolerance per coordinate when matching localHitNormalized against a face direction.
    float validMargin = 0.5f;

private:
    std::weak_ptr<const StolKocky> stol_;
    engine::Texture textura_{};
    // The die's body and collider, looked up once: a die asks for them several times a frame, and a lookup
    // by type is a dynamic cast per component.
    engine::RigidBody* teleso() const;
    engine::BoxCollider* kolider() const;
    mutable engine::RigidBody* teleso_ = nullptr;
    mutable engine::BoxCollider* kolider_ = nullptr;
    // The box of the table, when the scene has one; set at start.
    bool maStol_ = false;
    float stolMinX_ = 0, stolMaxX_ = 0, stolMinZ_ = 0, stolMaxZ_ = 0, stolPodlaha_ = 0, stolStrop_ = 0;
    // The die was sent back from outside and has not yet been seen inside again.
    bool vraciaSa_ = false;
    // The spin of the waiting die in its latest frame (world axes, rad/s): a released die keeps it.
    engine::Vec3 rotacia_{0, 0, 0};
};
