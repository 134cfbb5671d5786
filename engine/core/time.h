#pragma once
// The one clock of a run. Game time is frame time times the time scale, so a time scale of 0 stops
// game-time waits, glides, physics and the game clock while frames (and frame waits) go on.

namespace engine {

struct Time {
    float deltaTime = 0;              // game seconds of the current frame (frame time × timeScale)
    float unscaledDeltaTime = 0;      // real seconds of the current frame
    float timeScale = 1;              // settable by the game; 0 pauses game time
    double time = 0;                  // game seconds since the run began
    double unscaledTime = 0;          // real seconds since the run began
    long long frameCount = 0;         // frames begun so far; the first frame is 1
    float fixedDeltaTime = 1.0f / 50; // game seconds of one physics step
};

// The clock of the running App. It exists without an App too (unit tests of components that wait).
Time& time();

} // namespace engine
