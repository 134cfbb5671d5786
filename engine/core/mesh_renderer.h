#pragma once
// The look of a 3D object: a mesh by name and a material (shader name, main texture, colour). This is data
// only; the renderer reads it every frame, so a change needs telling no one.

#include "engine/core/component.h"
#include "engine/core/component_settings.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <string>

namespace engine {

struct Material {
    std::string shader = "Standard";
    Texture mainTexture;
    Color color{1, 1, 1, 1};
};

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";

    // The material of this renderer only.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMainTexture(Texture texture) { material_.mainTexture = std::move(texture); }
    void setShader(std::string shader) { material_.shader = std::move(shader); }

    // Settings: mesh, shader, texture (a texture resource path), color.
    void configure(ComponentSettings& s) override {
        s.read("mesh", mesh);
        s.read("shader", material_.shader);
        s.readTexture("texture", material_.mainTexture);
        s.read("color", material_.color);
    }

private:
    Material material_;
};

} // namespace engine
