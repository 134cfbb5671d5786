#pragma once
// The static play area: a floor, four walls and a roof, so that no die can leave the table however hard it is
// thrown. The floor's upper surface lies at floorY; the walls stand on the floor around the rectangle
// [minX, maxX] × [minZ, maxZ]; the roof closes the box at roofY.

#include "engine/physics/physics_world.h"

#include <vector>

namespace engine {

struct TableDesc {
    float floorY = -1.5f;
    float minX = 21.0f, maxX = 47.0f;
    float minZ = 5.0f, maxZ = 18.0f;
    float roofY = 7.0f;
    float thickness = 1.0f; // of floor, walls and roof, so fast dice cannot tunnel through in one step
    float friction = 0.6f;
    float restitution = 0.3f;
};

// Adds the six static boxes; returns their handles, floor first.
std::vector<BodyId> addTable(PhysicsWorld& world, const TableDesc& desc = {}, std::uintptr_t userData = 0);

} // namespace engine
