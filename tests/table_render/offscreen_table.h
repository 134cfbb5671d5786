#pragma once
// The real table drawn offscreen through the window driver: a test's game state with a data folder of its
// own and the Bullet physics, and the driver's options for a screen of a given size.

#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/window_driver.h"
#include "menus/nastavenia.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace table_render {

class OffscreenTable : public ::testing::Test {
protected:
    void SetUp() override {
        priecinok =
            std::filesystem::temp_directory_path() /
            ("tambrel-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
             "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(priecinok);
        nastavenia::priecinokDat() = priecinok;
        engine::ensurePhysics();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(priecinok, ec);
    }
    BehHry beh; // every test is a run of its own
    std::filesystem::path priecinok;
};

// An offscreen window of `size` pixels, silent, that never waits between frames.
inline engine::WindowDriverOptions offscreenOptions(engine::Vec2 size) {
    engine::WindowDriverOptions o;
    o.size = size;
    o.offscreen = true;
    o.audio = false;
    o.idleWait = false;
    return o;
}

} // namespace table_render
