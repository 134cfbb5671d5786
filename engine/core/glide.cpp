/*
 * Moves a transform by one Glide step a frame; the arriving step is also followed by nextFrame(),
 * so the sequence ends a frame later.
 */
#include "engine/core/glide.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

Sequence glide(Transform& t, Vec3 from, Vec3 to, float seconds, std::function<bool()> abandoned) {
    Glide g(from, to, seconds);
    if (g.arrived()) {
        t.setPosition(to);
    }
    while (!g.arrived()) {
        if (abandoned && abandoned()) {
            co_return;
        }
        t.setPosition(g.step(time().deltaTime));
        co_await nextFrame();
    }
}

} // namespace engine
