#pragma once
// Meshes built in code, so that no model file has to be made by hand: the die, the table and the background.
// Pure data, without GL, so that tests can check the layout of the die's faces.

#include "engine/core/die_faces.h"
#include "engine/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv; // (0, 0) is the top left of the texture image
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from outside
};

// Face value 1..6 lies in the direction dieFaceDirection gives (engine/core/die_faces.h), and its picture in
// the atlas cell of column (value − 1) % 3, row (value − 1) / 3 of a 3 × 2 atlas.

// A unit cube centred on the origin whose edges are rounded with `radius`; each face shows the atlas cell of
// its face value. `segments` quads bend each rounded edge.
MeshData makeDieMesh(float radius = 0.08f, int segments = 3);

// The table's play surface (felt, with the texture repeated) and its rim, in one mesh: the felt's upper
// surface lies at y = 0 over [-w/2, w/2] × [-d/2, d/2], the rim stands around it. The felt is the first
// feltIndexCount indices, the rim the rest, so the two can carry different materials.
struct TableMesh {
    MeshData mesh;
    std::uint32_t feltIndexCount = 0;
};
TableMesh makeTableMesh(float width, float depth, float rimWidth = 0.8f, float rimHeight = 0.6f,
                        float feltRepeat = 4.0f);

// An axis-aligned box of the given size centred on the origin with one texture over each face.
MeshData makeBoxMesh(Vec3 size);

// A quad in the xy plane, facing +z, of the given size, centred on the origin.
MeshData makeQuadMesh(Vec2 size);

} // namespace engine
