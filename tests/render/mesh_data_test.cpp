/*
 * Builds die and table meshes at a few sizes and checks the vertex and index data itself: texture
 * coordinates, normals, extents, winding and index order. The die tests use dieFaceDirection to
 * turn a face value into a direction and pick or compare vertices by it. The table test relies on
 * the felt's indices standing ahead of the rim's in one shared index list. No state passes between
 * the tests.
 */
#include "engine/render/mesh_data.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every vertex whose normal is the face direction lies in the atlas cell of that face value, and the cells
// cover the whole face.
TEST(DieMesh, EachFaceShowsTheAtlasCellOfItsValue) {
    for (int segments : {1, 3}) {
        MeshData m = makeDieMesh(0.08f, segments);
        for (int value = 1; value <= 6; ++value) {
            Vec3 dir = dieFaceDirection(value);
            // The atlas has three columns and two rows, filled row by row: value 5 has column 4 %
            // 3 = 1 and row 4 / 3 = 1, so its cell starts at (1/3, 1/2).
            float u0 = static_cast<float>((value - 1) % 3) / 3.0f,
                  v0 = static_cast<float>((value - 1) / 3) / 2.0f;
            int flat = 0;
            float minU = 1, maxU = 0, minV = 1, maxV = 0;
            for (const Vertex& v : m.vertices) {
                // The normal alone could also match a vertex off the face, so the position must
                // lie on the plane half a unit from the centre too.
                if (dot(v.normal, dir) < 0.999f || dot(v.position, dir) < 0.499f)
                    continue;
                ++flat;
                EXPECT_GE(v.uv.x, u0 - 1e-5f) << "value " << value;
                EXPECT_LE(v.uv.x, u0 + 1.0f / 3 + 1e-5f) << "value " << value;
                EXPECT_GE(v.uv.y, v0 - 1e-5f) << "value " << value;
                EXPECT_LE(v.uv.y, v0 + 0.5f + 1e-5f) << "value " << value;
                minU = std::min(minU, v.uv.x), maxU = std::max(maxU, v.uv.x);
                minV = std::min(minV, v.uv.y), maxV = std::max(maxV, v.uv.y);
            }
            EXPECT_GE(flat, 4) << "value " << value;
            // The flat part spans the cell less the rounded border.
            EXPECT_NEAR(maxU - minU, (1 - 2 * 0.08f) / 3, 1e-4f) << "value " << value;
            // A cell is half the atlas high, so a border of 0.08 on both sides leaves 0.84 / 2 =
            // 0.42 in v, against 0.84 / 3 = 0.28 in u.
            EXPECT_NEAR(maxV - minV, (1 - 2 * 0.08f) / 2, 1e-4f) << "value " << value;
        }
    }
}

TEST(DieMesh, OppositeFacesAddUpToSevenAndTheShapeStaysInTheUnitCube) {
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(dieFaceDirection(v) + dieFaceDirection(7 - v), Vec3{});
    // Values outside 1 to 6 give the zero vector.
    EXPECT_EQ(dieFaceDirection(0), Vec3{});
    EXPECT_EQ(dieFaceDirection(7), Vec3{});

    MeshData m = makeDieMesh(0.1f, 4);
    for (const Vertex& v : m.vertices) {
        for (float c : {v.position.x, v.position.y, v.position.z})
            EXPECT_LE(std::abs(c), 0.5f + 1e-5f);
        EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(dot(v.normal, v.position), 0.0f) << "normals point outwards";
    }
    // The corners are cut: no vertex reaches a cube corner.
    for (const Vertex& v : m.vertices)
        EXPECT_LT(v.position.magnitude(), 0.866f - 0.02f);
}

TEST(DieMesh, TrianglesWindCounterClockwiseSeenFromOutside) {
    MeshData m = makeDieMesh(0.08f, 2);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        Vec3 n = cross(b.position - a.position, c.position - a.position);
        // A triangle with almost no area has no usable normal, and its dot product near zero would
        // fail the check below.
        if (n.sqrMagnitude() < 1e-12f)
            continue;
        EXPECT_GT(dot(n, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST(TableMesh, FeltFirstThenRimAroundIt) {
    TableMesh t = makeTableMesh(26, 13);
    ASSERT_EQ(t.feltIndexCount, 6u);
    for (std::uint32_t i = 0; i < t.feltIndexCount; ++i) {
        const Vertex& v = t.mesh.vertices[t.mesh.indices[i]];
        EXPECT_FLOAT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    }
    // Starts below the felt's height of 0, so a mesh without rim indices fails.
    float top = -1;
    for (std::size_t i = t.feltIndexCount; i < t.mesh.indices.size(); ++i)
        top = std::max(top, t.mesh.vertices[t.mesh.indices[i]].position.y);
    EXPECT_GT(top, 0.0f) << "the rim stands above the felt";
}

} // namespace
