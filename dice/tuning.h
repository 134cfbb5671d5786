#pragma once
// The physical constants of the dice and of the box they roll in, in one place. Lengths are in table units
// (one unit is the edge of a die), masses in kg, times in seconds. The dice apply these when the table scene
// starts, before the physics bodies are built, so a scene file does not need to repeat them and cannot
// drift from them.
//
// The figures were chosen with `tambrel-tool dice-stats`: a fair face histogram, a settle well inside 1.5 s
// from the last release, dice that never leave the box, and throws that tumble. Over 20,000 throws (seed 1)
// released by taps they gave chi-square p from 0.05 to 0.98 per die and 0.75 pooled, a settle median of
// 1.34 s (95th percentile 1.94 s), 0.12 % of dice resting unread, no escapes and a median of 4 face changes
// per die from its release to its rest; released by swipes (--swipe), p from 0.13 to 0.81 per die and 0.77
// pooled, a settle median of 1.36 s and again 4 face changes.

#include "engine/core/math.h"

namespace kockyLadenie {

// Edge of a die's collider in its own units; the die mesh is one unit across too.
inline constexpr float velkostKocky = 1.0f;
// The scale of a die object: a die is 1.6 table units across, some 64 pixels on a screen 720 pixels high,
// a target a finger can hit. Its centre lies 0.8 above the felt where the dice set puts it down (y -1.0),
// so the felt's surface is at -1.8.
inline constexpr float mierkaKocky = 1.6f;
// Mass of a die (kg). Only the ratio to the static table matters; one keeps the solver's impulses moderate.
inline constexpr float hmotnostKocky = 1.0f;
// Friction of the die (combined with the table's by product). High enough that a die that lands on an
// edge stops sliding soon, low enough that it still tumbles over its edges instead of sticking on them.
inline constexpr float trenieKocky = 0.7f;
// Bounciness of the die (combined with the table's by product). A little bounce makes the landing lively
// and mixes the faces; more only lengthens the settle.
inline constexpr float odrazKocky = 0.3f;
// Linear damping per second: air drag, a little more than none so that a sliding die comes to rest soon.
inline constexpr float tlmenieKocky = 0.1f;
// Angular damping per second: a die spinning on a corner loses its spin within a few tenths of a second,
// which is what makes the settle short; a lot more would make dice stop visibly "in the air".
inline constexpr float uhloveTlmenieKocky = 0.35f;

// The box of the table: the felt's upper surface, the walls around the felt and the roof. They match the
// table mesh of the scene (felt 26 × 13 units centred on 34, 11.5) so that what the player sees holds the
// dice. The roof sits well above the start positions (y 3.29) so that a die bouncing high stays inside.
inline constexpr float stolPodlaha = -1.8f;
inline constexpr float stolMinX = 21.0f;
inline constexpr float stolMaxX = 47.0f;
inline constexpr float stolMinZ = 5.0f;
inline constexpr float stolMaxZ = 18.0f;
inline constexpr float stolStrop = 7.0f;
// Friction and bounciness of the felt, walls and roof: felt grips and damps more than wood would.
inline constexpr float trenieStola = 0.7f;
inline constexpr float odrazStola = 0.3f;

// Gravity of the table's world (units/s², downwards). A die's edge is 1.6 units, about 16 mm in life, so
// true gravity would be some 1000 units/s² and a throw would be over before the eye could follow it; at
// Earth's 9.81 a die falls from its start position for almost a second and the throw drags. This value gives
// a brisk fall that still reads as a throw.
inline constexpr float tiazStola = 28.0f;

// Spin of a die that waits to be thrown: up to this many degrees per second about each of its axes.
inline constexpr float rotaciaCakajucej = 1500.0f;

// The throw. A released die keeps the spin it had while waiting (at most najvacsiaRotacia rad/s) and
// takes the swipe that released it: the finger's speed over the felt, as seen at the die's height, times
// podielSvihu, at most najvacsiSvih units/s across the felt. A plain tap (and the computer's release)
// gives a push of drobnyStrcMin to drobnyStrcMax units/s in a random direction across the felt, so that a
// die never drops straight down.
inline constexpr float najvacsiaRotacia = 15.0f;
inline constexpr float podielSvihu = 0.3f;
inline constexpr float najvacsiSvih = 5.0f;
inline constexpr float drobnyStrcMin = 1.5f;
inline constexpr float drobnyStrcMax = 4.0f;

// The tap area of a die (dp, see engine::TapArea): a fingertip's width, wider than the die looks.
inline constexpr float plochaDotyku = 48.0f;

// A die is rolling while the squared length of its velocity (units²/s²) or of its angular velocity
// (rad²/s²) is at least this.
inline constexpr float prahPohybu = 0.001f;

} // namespace kockyLadenie
