#include "dice/die.h"
#include "engine/core/game_object.h"
#include "engine/core/mesh_renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(DieTest, ANewDieIsFreeAndUnsettled) {
    Die die;
    EXPECT_EQ(die.value, 0);
    EXPECT_EQ(die.ustalenaHodnotaKocky, -1);
    EXPECT_FALSE(die.isSelected);
    EXPECT_TRUE(die.isEnabled);
    EXPECT_FALSE(die.textura());
    // Scene files can put one on an object by its type name.
    EXPECT_NE(dynamic_cast<Die*>(engine::createComponent("Die").get()), nullptr);
}

TEST(DieTest, TextureGoesToTheMaterialOfItsObject) {
    engine::GameObject kocka("kocka1");
    auto* renderer = kocka.addComponent<engine::MeshRenderer>();
    Die* die = kocka.addComponent<Die>();
    engine::Texture yellow{"Textures/d6/d6-yellow-dots", 7};
    die->nastavTexturu(yellow);
    EXPECT_EQ(renderer->material().mainTexture, yellow);
    EXPECT_EQ(die->textura(), yellow);

    Die alone; // no object, no renderer: it only keeps the texture
    alone.nastavTexturu(yellow);
    EXPECT_EQ(alone.textura(), yellow);
}

} // namespace
