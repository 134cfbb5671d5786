/*
 * Builds vertex and index lists for the die, the table, boxes and quads. Everything is appended to
 * one MeshData: each helper notes the current vertex count as its base and offsets its indices by
 * it, so shapes can follow one another in the same mesh. Vertices are not shared between faces,
 * since each face needs its own normals and texture coordinates.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Two axes spanning a face, chosen so that (u, v, normal) is right-handed and the picture reads upright with
// +v up on the side faces.
void faceAxes(Vec3 n, Vec3& u, Vec3& v) {
    // A top or bottom face cannot use +y as its up, because the cross product with its normal
    // would be zero. For the top face up is -z, which gives u = +x and v = -z.
    Vec3 up = std::abs(n.y) > 0.5f ? Vec3{0, 0, n.y > 0 ? -1.0f : 1.0f} : Vec3{0, 1, 0};
    u = cross(up, n);
    v = cross(n, u);
}

// Face coordinates from -0.5 to 0.5, dense near the edges where they bend.
std::vector<float> edgeGrid(float radius, int segments) {
    // Gives 2 * (segments + 1) ascending values. Radius 0.08 with 3 segments gives -0.5, -0.473,
    // -0.447, -0.42 and their mirror images; the flat middle is a single step.
    std::vector<float> g;
    for (int k = 0; k <= segments; ++k)
        g.push_back(-0.5f + radius * static_cast<float>(k) / static_cast<float>(segments));
    for (int k = segments; k >= 0; --k)
        g.push_back(0.5f - radius * static_cast<float>(k) / static_cast<float>(segments));
    return g;
}

void addGridFace(MeshData& m, Vec3 n, const std::vector<float>& grid, float radius, Vec2 uv0, Vec2 uvSize) {
    Vec3 u, v;
    faceAxes(n, u, v);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto count = static_cast<std::uint32_t>(grid.size());
    const float inner = 0.5f - radius;
    for (float gv : grid) {
        for (float gu : grid) {
            Vec3 p = n * 0.5f + u * gu + v * gv;
            // The nearest point of the inner cube. Pushing out from it by the radius leaves the
            // flat part at 0.5 and rounds the rest: with radius 0.08 the corner (0.5, 0.5, 0.5)
            // moves to about 0.466 on each axis. Neighbouring faces start from the same edge
            // points, so they meet without a gap.
            Vec3 c{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner),
                   std::clamp(p.z, -inner, inner)};
            Vec3 d = normalized(p - c);
            // With radius 0 the two points coincide and give no direction.
            if (d.sqrMagnitude() == 0)
                d = n;
            Vertex vert;
            vert.position = radius > 0 ? c + d * radius : p;
            vert.normal = radius > 0 ? d : n;
            // Image rows run downwards, so +v (up on the face) goes to smaller texture y.
            vert.uv = {uv0.x + (gu + 0.5f) * uvSize.x, uv0.y + (0.5f - gv) * uvSize.y};
            m.vertices.push_back(vert);
        }
    }
    for (std::uint32_t j = 0; j + 1 < count; ++j) {
        for (std::uint32_t i = 0; i + 1 < count; ++i) {
            std::uint32_t a = base + j * count + i, b = a + 1, c = a + count, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    }
}

// The corners run counter-clockwise seen from the side n points to, starting at the picture's
// bottom left. The normal is stored as given, so order and normal must agree.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = {1, 1}) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, uvScale.y}});
    m.vertices.push_back({b, n, {uvScale.x, uvScale.y}});
    m.vertices.push_back({c, n, {uvScale.x, 0}});
    m.vertices.push_back({d, n, {0, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An axis-aligned box from lo to hi, every face outward.
void addBox(MeshData& m, Vec3 lo, Vec3 hi) {
    // lo must be the smaller corner on each axis; swapping a single axis would turn the winding
    // inwards.
    addQuad(m, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0});
    addQuad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
    addQuad(m, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    addQuad(m, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1});
    addQuad(m, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0});
    addQuad(m, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
}

} // namespace

MeshData makeDieMesh(float radius, int segments) {
    // Below 0.5 the inner cube keeps a positive size, so the clamp bounds stay in order. At least
    // one segment avoids a division by zero in edgeGrid.
    radius = std::clamp(radius, 0.0f, 0.49f);
    segments = std::max(segments, 1);
    MeshData m;
    auto grid = radius > 0 ? edgeGrid(radius, segments) : std::vector<float>{-0.5f, 0.5f};
    for (int value = 1; value <= 6; ++value) {
        // The faces sit in the texture in two rows of three.
        const int column = (value - 1) % 3, row = (value - 1) / 3;
        // Value 5 lands in column 1, row 1, so its cell starts at (1/3, 1/2).
        Vec2 uv0{static_cast<float>(column) / 3.0f, static_cast<float>(row) / 2.0f};
        addGridFace(m, dieFaceDirection(value), grid, radius, uv0, {1.0f / 3.0f, 0.5f});
    }
    return m;
}

TableMesh makeTableMesh(float w, float d, float rimW, float rimH, float repeat) {
    TableMesh t;
    float hw = w * 0.5f, hd = d * 0.5f;
    // The repeat across is scaled by w / d to keep the texture's proportions: a 12 by 6 table with
    // repeat 4 gets 8 by 4. The depth must not be zero.
    addQuad(t.mesh, {-hw, 0, hd}, {hw, 0, hd}, {hw, 0, -hd}, {-hw, 0, -hd}, {0, 1, 0},
            {repeat * w / d, repeat});
    // Must be read before the rim is added, as it marks where the felt's indices end.
    t.feltIndexCount = static_cast<std::uint32_t>(t.mesh.indices.size());
    float bottom = -0.6f;
    // The two side walls run the full depth and include the corners; the front and back walls fit
    // between them, so no boxes overlap.
    addBox(t.mesh, {-hw - rimW, bottom, -hd - rimW}, {-hw, rimH, hd + rimW});
    addBox(t.mesh, {hw, bottom, -hd - rimW}, {hw + rimW, rimH, hd + rimW});
    addBox(t.mesh, {-hw, bottom, -hd - rimW}, {hw, rimH, -hd});
    addBox(t.mesh, {-hw, bottom, hd}, {hw, rimH, hd + rimW});
    return t;
}

MeshData makeBoxMesh(Vec3 size) {
    MeshData m;
    addBox(m, size * -0.5f, size * 0.5f);
    return m;
}

MeshData makeQuadMesh(Vec2 size) {
    MeshData m;
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    addQuad(m, {-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {0, 0, 1});
    return m;
}

} // namespace engine
