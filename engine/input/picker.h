#pragma once
// Picks the 3D object under a screen point: the pointer's ray from the main camera goes to a Picker. The
// physics side plugs in a ray cast against the colliders; BoxPicker stands in for it in tests.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Scene;

class Picker {
public:
    virtual ~Picker() = default;
    // The nearest object hit by the ray, or nullptr.
    virtual GameObject* pick(Scene& scene, const Ray& ray) = 0;
};

// Tests the ray against a box on each active 3D object of the scene that has a MeshRenderer: the object's
// own orientation, centred on its position, side lengths = its local scale × `size`.
class BoxPicker : public Picker {
public:
    explicit BoxPicker(float size = 1.0f) : size_(size) {}
    GameObject* pick(Scene& scene, const Ray& ray) override;

private:
    float size_;
};

// A 3D object that a finger must be able to hit although it looks small. A press or a hover whose ray hits
// no object with a tap area goes to the object with a tap area whose screen centre is nearest to the point,
// when the point lies in the square `size` dp wide centred there. Scene files name it "TapArea", with an
// optional size="48".
class TapArea : public Component {
public:
    float size = 48; // dp
    void configure(ComponentSettings& s) override;
};

// Screen pixels per dp: a phone held sideways is about 360 dp tall, so a dp is 1/360 of the screen's
// shorter side, never less than a pixel.
float pixelsPerDp(Vec2 screenSize);

// Distance along the ray to an oriented box, or a negative value for a miss.
float rayBoxDistance(const Ray& ray, Vec3 centre, Quat rotation, Vec3 halfExtents);

} // namespace engine
