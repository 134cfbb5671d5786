/*
 * Finds the object that a ray reaches first, and scales dp to pixels. BoxPicker builds an oriented
 * box from each eligible object's transform and keeps the smallest distance that rayBoxDistance
 * gives, where a negative one is a miss.
 */
#include "engine/input/picker.h"

#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/mesh_renderer.h"
#include "engine/core/scene.h"

#include <algorithm>
#include <limits>

namespace engine {

void TapArea::configure(ComponentSettings& s) {
    s.read("size", size);
}

// A 1280 × 720 screen gives 720 / 360 = 2; a shorter side of 300 would give 0.83 and is raised to
// 1.
float pixelsPerDp(Vec2 screenSize) {
    return std::max(1.0f, std::min(screenSize.x, screenSize.y) / 360.0f);
}

float rayBoxDistance(const Ray& ray, Vec3 centre, Quat rotation, Vec3 halfExtents) {
    // In the box's own frame the box is axis aligned: the slab test.
    Quat inv = rotation.inverse();
    Vec3 o = inv * (ray.origin - centre);
    Vec3 d = inv * ray.direction;
    // Starting tMin at 0 rejects boxes behind the origin and gives 0 when the origin is inside.
    float tMin = 0, tMax = std::numeric_limits<float>::max();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    // A mirrored object has a negative scale, which would otherwise turn its slabs inside out.
    const float hs[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: dividing would be meaningless, so it can
        // hit only if it starts between them.
        if (std::fabs(ds[i]) < 1e-9f) {
            if (os[i] < -hs[i] || os[i] > hs[i]) {
                return -1;
            }
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // Keeps the overlap of the slabs: spans 2..4 and 3..5 leave 3..4, a hit at 3; 2..4 and
        // 5..6 leave none.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return -1;
        }
    }
    return tMin;
}

GameObject* BoxPicker::pick(Scene& scene, const Ray& ray) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* o : scene.objects()) {
        if (o->rectTransform() || !o->activeInHierarchy() || !o->getComponent<MeshRenderer>()) {
            continue;
        }
        const Transform& t = o->transform();
        float d = rayBoxDistance(ray, t.position(), t.rotation(), t.lossyScale() * (size_ * 0.5f));
        if (d >= 0 && d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

} // namespace engine
