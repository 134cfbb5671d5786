/*
 * Turns a die value into a unit axis through a fixed table: 2 gives -y and its opposite, 5, gives
 * +y.
 */
#include "engine/core/die_faces.h"

namespace engine {

Vec3 dieFaceDirection(int value) {
    switch (value) {
    case 1:
        return {0, 0, 1};
    case 2:
        return {0, -1, 0};
    case 3:
        return {-1, 0, 0};
    case 4:
        return {1, 0, 0};
    case 5:
        return {0, 1, 0};
    case 6:
        return {0, 0, -1};
    default:
        return {};
    }
}

} // namespace engine
