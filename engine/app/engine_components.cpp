// The engine's own component types, known to scene files by these names.

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/mesh_renderer.h"
#include "engine/input/picker.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_view.h"
#include "engine/ui/widgets.h"

namespace engine {

// Binds type names to C++ component classes, so that a scene file can ask for a component by its
// name.
void registerEngineComponents() {
    // The work hangs on initialising a function-local static, so it runs once however often this
    // is called, and a second thread waits for the first.
    static const bool done = [] {
        registerComponentType<Camera>("Camera");
        registerComponentType<MeshRenderer>("MeshRenderer");
        registerComponentType<AudioSource>("AudioSource");
        registerComponentType<Canvas>("Canvas");
        registerComponentType<Label>("Label");
        registerComponentType<Image>("Image");
        // A second name for the same class: a scene's "Panel" is built as an Image.
        registerComponentType<Image>("Panel");
        registerComponentType<Button>("Button");
        registerComponentType<Toggle>("Toggle");
        registerComponentType<Slider>("Slider");
        registerComponentType<Dropdown>("Dropdown");
        registerComponentType<InputField>("InputField");
        registerComponentType<TextView>("TextView");
        registerComponentType<TextScroll>("TextScroll");
        registerComponentType<TapArea>("TapArea");
        return true;
    }();
    (void)done;
}

} // namespace engine
