#include "dice/die.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

TextSkript* Die::app = nullptr;

void Die::nastavTexturu(engine::Texture textura) {
    if (engine::GameObject* object = gameObject()) {
        if (auto* renderer = object->getComponent<engine::MeshRenderer>()) {
            renderer->setMainTexture(textura);
        }
    }
    textura_ = std::move(textura);
}
