#pragma once
// The table's surfaces and the backdrop. Felt and wood tile in both directions.

#include "tools/assets/image.h"

namespace assetgen {

Image renderFelt(int size, unsigned seed);
// Grain runs along x.
Image renderWood(int size, unsigned seed);
Image renderBackground(int width, int height, unsigned seed);

} // namespace assetgen
