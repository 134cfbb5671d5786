// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#include "engine/core/runner.h"

int main(int argc, char** argv) { return engine::runMain(argc, argv); }
