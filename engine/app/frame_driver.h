#pragma once
// What drives the frames of the App: the headless driver steps time by a fixed amount as fast as the CPU
// allows; a windowed driver polls the window's events, measures real time and draws.

#include "engine/core/math.h"

#include <string>

namespace engine {

class App;
class Input;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // At the start of every frame: moves the platform's events into `input` (Input::push, the same path
    // injected events take). Returns false when the user asked to close the application.
    virtual bool pollEvents(Input&) { return true; }
    // Real seconds of the frame now beginning.
    virtual float frameSeconds() = 0;
    // Screen (window) size in pixels.
    virtual Vec2 screenSize() const = 0;
    // After the GUI pass: draw the scene and present it.
    virtual void present(App&) {}
    // Writes a picture of the last frame; false with a reason when this driver cannot.
    virtual bool screenshot(const std::string& path, std::string& error) {
        (void)path;
        error = "no window to take a screenshot of";
        return false;
    }
    virtual bool headless() const { return true; }

    // The quality level the game chose for this run (engine/render/quality.h), or -1 while it has chosen
    // none. It belongs to the driver, so that it lives exactly as long as the run that draws with it.
    int chosenQualityLevel() const { return qualityLevel_; }
    void chooseQualityLevel(int level) { qualityLevel_ = level; }

private:
    int qualityLevel_ = -1;
};

class HeadlessDriver : public FrameDriver {
public:
    explicit HeadlessDriver(float frameStep = 1.0f / 50, Vec2 screenSize = {1280, 720})
        : step_(frameStep), size_(screenSize) {}
    float frameSeconds() override { return step_; }
    Vec2 screenSize() const override { return size_; }
    void setScreenSize(Vec2 size) { size_ = size; }
    void setFrameStep(float seconds) { step_ = seconds; }
    float frameStep() const { return step_; }

private:
    float step_;
    Vec2 size_;
};

} // namespace engine
