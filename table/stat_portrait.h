#pragma once
// The statistics panel on a screen taller than wide. As designed it is wide: six columns side by side, which
// a portrait screen could only draw at a third of their size. There the columns go into two blocks, one above
// the other, each with the players' names, in a panel of about half the width and twice the height; the dice
// check over the panel stacks its two halves the same way. On a wide screen everything is as designed.

namespace engine {
class GameObject;
}

namespace statPortret {

// Lays the panel "PanelStatistika" out for a portrait screen or as designed, before its scale is worked out
// from its size. The second names column is made the first time it is needed.
void rozloz(engine::GameObject& panel, bool naVysku);

// The second block's names column: the same text as the first.
void skopirujMena(engine::GameObject& panel);

} // namespace statPortret
