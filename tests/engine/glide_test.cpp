// The glide every moving object of the game uses: its even pace in game time, its first step inside the
// call, its exact end, and a glide of no length.

#include "engine/core/game_object.h"
#include "engine/core/glide.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace glide_test {

namespace {

TEST(GlideTest, GlidesInAStraightLineAndEndsAtItsEnd) {
    engine::GameObject kocka("kocka1");
    engine::Time& clock = engine::time();
    const engine::Time saved = clock;
    clock.deltaTime = 0.1f;
    engine::Sequence glide = engine::glide(kocka.transform(), {0, 1, 0}, {10, 1, -5}, 0.5f);
    EXPECT_NEAR(kocka.transform().position().x, 2, 1e-4); // the first step runs at once
    for (int step = 2; step <= 5; ++step) {
        EXPECT_FALSE(glide.done());
        ++clock.frameCount;
        glide.advance();
        EXPECT_NEAR(kocka.transform().position().x, 2.0f * step, 1e-4);
        EXPECT_NEAR(kocka.transform().position().z, -1.0f * step, 1e-4);
    }
    ++clock.frameCount;
    EXPECT_TRUE(glide.advance());
    EXPECT_EQ(kocka.transform().position().y, 1);

    engine::Sequence jump = engine::glide(kocka.transform(), {0, 0, 0}, {3, 3, 3}, 0);
    EXPECT_EQ(kocka.transform().position(), (engine::Vec3{3, 3, 3}));
    clock = saved;
}

} // namespace

} // namespace glide_test
