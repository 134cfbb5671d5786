#pragma once
// The entry point of the tambrel executable with its window mode. It takes the window's options
//   --offscreen            render into an offscreen context (also chosen when there is no display)
//   --fullscreen           fill the screen
//   --screenshot FILE      with --frames N: write frame N as PNG and quit
//   --frames N             quit after frame N (with or without a screenshot)
//   --quality Q            quality level 0..6 to start with
//   --scene NAME           open this scene instead of the first scene of the game
//   --title TEXT           the window's title (tests tell their windows apart by it)
// and hands the run to the runner (engine::runMain), whose window is then this one.

#include "engine/core/options.h"

#include <functional>

namespace engine {

int windowMain(const Options& options, const std::function<void()>& prepare = {});

} // namespace engine
