#pragma once
// The camera of a 3D scene: a data component whose object gives its position and rotation. It looks along
// its local +z with +x to the right and +y up on screen (left-handed), and turns world points into screen
// points and screen points into rays the same way the renderer draws, through one pair of matrices.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.1f, 0.1f, 0.1f, 1};

    void configure(ComponentSettings& s) override;

    // World to view space, flipping z so that what the camera sees lies at negative z (OpenGL's view).
    // The flip is a mirror: it turns the winding of every triangle around, which front-face culling must
    // allow for (glFrontFace(GL_CW) for meshes wound counter-clockwise in scene coordinates).
    Mat4 viewMatrix() const;
    // View to clip space (OpenGL conventions, depth −1..1).
    Mat4 projectionMatrix(float aspect) const;

    // Pixels (origin top-left, y down) and the distance in front of the camera (negative: behind it).
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    // The ray from the camera through a screen pixel.
    Ray screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;

    // The first enabled camera on an active object of the scene.
    static Camera* main(const Scene& scene);
};

} // namespace engine
