#pragma once
// The rolling sound of a die: whenever its object collides with anything (the felt, a wall, another die),
// the sound source of the same object plays, while sounds are on.

#include "engine/core/component.h"

#include <functional>

namespace engine {
class AudioSource;
} // namespace engine

class kolizia : public engine::Component {
public:
    // Takes the sound source of its own object; an object without one stays silent.
    void start() override;
    void onCollision(const engine::Collision& collision) override;

    // Answers whether sounds are on; the table sets it. An empty one means sounds are off.
    std::function<bool()> prehravatZvuky;

private:
    engine::AudioSource* zvukRoll = nullptr;
};
