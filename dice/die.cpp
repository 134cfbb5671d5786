#include "dice/die.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

TextSkript* Die::app = nullptr;

namespace {
// The table scene puts a "Die" on each of kocka1..kocka6.
const engine::ComponentRegistrar<Die> registrar("Die");
} // namespace

void Die::nastavTexturu(engine::Texture textura) {
    if (engine::GameObject* object = gameObject()) {
        if (auto* renderer = object->getComponent<engine::MeshRenderer>()) {
            renderer->setMainTexture(textura);
        }
    }
    textura_ = std::move(textura);
}
