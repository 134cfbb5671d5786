#pragma once
// The die face atlases. The die mesh maps each face onto one cell of this atlas, so the layout is a contract
// shared with the renderer:
//
//   - the atlas is 768 × 512 pixels: three columns and two rows of 256 × 256 cells;
//   - face value v (1..6) sits in column (v − 1) % 3 and row (v − 1) / 3, row 0 at the top of the image;
//   - pips use the classic layouts on a grid at 28 %, 50 % and 72 % of the cell (x to the right, y down):
//     2 and 3 run from the top-left to the bottom-right corner, 6 is a left and a right column of three;
//   - everything within 18 % of a cell's edge is plain face colour, because the rounded edges of the mesh
//     sample there; only a look with a rim paints a band there, which on the die reads as an outline.

#include "tools/assets/image.h"

namespace assetgen {

inline constexpr int kDieCell = 256;
inline constexpr int kDieAtlasWidth = 3 * kDieCell;
inline constexpr int kDieAtlasHeight = 2 * kDieCell;

// What tells a die's state apart besides the colour of its pips, for players who cannot tell red from green
// and on screens seen in grey: a selected die is outlined, a die set aside has a darker face.
struct DieLook {
    float faceShade = 1.0f; // multiplies the ivory of the face
    bool rim = false; // a band of rimColour round every face, over the rounded edges and a little beyond
    Rgb rimColour{};
    float rimWidth = 0.11f; // fraction of the cell; the mesh's rounded edge takes the outer 0.08
};

// Renders the six faces with pips of the given colour on the ivory face colour, in the given look.
Image renderDieAtlas(Rgb pipColour, unsigned seed, const DieLook& look = {});

} // namespace assetgen
