/*
 * Builds the table from six static boxes placed outside the play area, so that their inner faces
 * lie exactly on its limits.
 */
#include "engine/physics/table.h"

namespace engine {

std::vector<BodyId> addTable(PhysicsWorld& world, const TableDesc& t, std::uintptr_t userData) {
    // With the default x range of 21 to 47 the centre is 34 and the half width 13.
    const float cx = (t.minX + t.maxX) * 0.5f, cz = (t.minZ + t.maxZ) * 0.5f;
    const float hx = (t.maxX - t.minX) * 0.5f, hz = (t.maxZ - t.minZ) * 0.5f;
    const float h = t.thickness * 0.5f;
    const float wallY = (t.floorY + t.roofY) * 0.5f, wallH = (t.roofY - t.floorY) * 0.5f;
    auto box = [&](Vec3 center, Vec3 half) {
        return world.createBody(BodyDesc{.position = center,
                                         .halfExtents = half,
                                         .mass = 0.0f,
                                         .friction = t.friction,
                                         .restitution = t.restitution,
                                         .pickable = false,
                                         .userData = userData});
    };
    std::vector<BodyId> ids;
    // Lowered by half its thickness, the default floor is centred at -2 and its top lies at -1.5.
    ids.push_back(box({cx, t.floorY - h, cz}, {hx + t.thickness, h, hz + t.thickness}));
    // The x walls reach one thickness past the z range to fill the corners; the z walls fit
    // between them.
    ids.push_back(box({t.minX - h, wallY, cz}, {h, wallH, hz + t.thickness}));
    ids.push_back(box({t.maxX + h, wallY, cz}, {h, wallH, hz + t.thickness}));
    ids.push_back(box({cx, wallY, t.minZ - h}, {hx, wallH, h}));
    ids.push_back(box({cx, wallY, t.maxZ + h}, {hx, wallH, h}));
    ids.push_back(box({cx, t.roofY + h, cz}, {hx + t.thickness, h, hz + t.thickness}));
    return ids;
}

} // namespace engine
