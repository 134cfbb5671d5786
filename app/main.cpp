// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#ifdef TAMBREL_WINDOW_MODE
#include "engine/render/window_main.h"
int main(int argc, char** argv) { return engine::windowMain(argc, argv); }
#else
#include "engine/core/runner.h"
int main(int argc, char** argv) { return engine::runMain(argc, argv); }
#endif
