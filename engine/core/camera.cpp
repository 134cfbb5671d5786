/*
 * Converts between world space, the renderer's matrices and screen pixels. worldToScreenPoint()
 * and screenPointToRay() work from the transform directly, with the same focal factor as
 * projectionMatrix(), so a change to the projection has to be made in all three.
 */
#include "engine/core/camera.h"

#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Camera::configure(ComponentSettings& s) {
    s.read("fieldOfView", fieldOfView);
    s.read("near", nearClip);
    s.read("far", farClip);
    s.read("background", background);
}

Mat4 Camera::viewMatrix() const {
    // Rows of the inverse rotation, with z negated: the camera's +z (what it looks at) becomes view −z.
    const Transform& t = transform();
    Quat inv = t.rotation().inverse();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Vec3 p = t.position();
    Mat4 v;
    v.at(0, 0) = x.x, v.at(0, 1) = y.x, v.at(0, 2) = z.x;
    v.at(1, 0) = x.y, v.at(1, 1) = y.y, v.at(1, 2) = z.y;
    v.at(2, 0) = -x.z, v.at(2, 1) = -y.z, v.at(2, 2) = -z.z;
    // The translation is the negated, rotated position, and the flip of z negates its last part
    // again. An unrotated camera at (0, 0, -10) gets -10 there, so the world origin lands at view
    // z -10, ahead of it.
    Vec3 rp = inv * p;
    v.at(0, 3) = -rp.x;
    v.at(1, 3) = -rp.y;
    v.at(2, 3) = rp.z;
    return v;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Half the angle in radians: 60 degrees gives 1 / tan(30°), about 1.73.
    float f = 1.0f / std::tan(fieldOfView * 3.14159265358979f / 360.0f);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    p.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& t = transform();
    Vec3 local = t.rotation().inverse() * (world - t.position()); // camera space, +z ahead
    float f = 1.0f / std::tan(fieldOfView * 3.14159265358979f / 360.0f);
    float aspect = screenSize.x / screenSize.y;
    // The sign is kept, so a point behind the camera comes out mirrored and callers must check the
    // returned depth. With a 90 degree view on 1280x720, local (1, 0, 2) gives ndcX 0.28125 and
    // pixel (820, 360).
    float depth = local.z;
    float d = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
    float ndcX = local.x * f / aspect / d;
    float ndcY = local.y * f / d;
    return {(ndcX + 1) * 0.5f * screenSize.x, (1 - ndcY) * 0.5f * screenSize.y, depth};
}

Ray Camera::screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const Transform& t = transform();
    float f = 1.0f / std::tan(fieldOfView * 3.14159265358979f / 360.0f);
    float aspect = screenSize.x / screenSize.y;
    float ndcX = screenPoint.x / screenSize.x * 2 - 1;
    float ndcY = 1 - screenPoint.y / screenSize.y * 2;
    // Undoes the projection on the plane one unit ahead: pixel (820, 360) from the example above
    // gives (0.5, 0, 1).
    Vec3 local{ndcX * aspect / f, ndcY / f, 1};
    return {t.position(), normalized(t.rotation() * local)};
}

Camera* Camera::main(const Scene& scene) {
    for (GameObject* o : scene.objects()) {
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace engine
