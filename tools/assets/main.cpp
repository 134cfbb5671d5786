// tambrel-asset-generator OUTPUT_DIR: writes every generated texture and sound clip of the game under
// OUTPUT_DIR (Textures/..., Sounds/...). The build runs it; the output depends only on this program, never on
// the time or the machine, so two builds give identical files.

#include "tools/assets/dice_faces.h"
#include "tools/assets/sounds.h"
#include "tools/assets/surfaces.h"
#include "tools/assets/wav.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace assetgen;

namespace {

struct TextureJob {
    const char* path;
    std::function<Image()> render;
};

struct SoundJob {
    const char* path;
    Samples (*make)(Rng&);
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];

    const TextureJob textures[] = {
        {"Textures/d6/d6-green-dots.png",
         [] {
             return renderDieAtlas({0.06f, 0.50f, 0.18f}, 11);
         }},
        // Selected: outlined in deep amber; set aside: a shaded face. Each state differs from the others in
        // lightness as well as in the colour of its pips.
        {"Textures/d6/d6-yellow-dots.png",
         [] {
             return renderDieAtlas({0.93f, 0.60f, 0.0f}, 12,
                                   {.rim = true, .rimColour = {0.40f, 0.22f, 0.02f}});
         }},
        {"Textures/d6/d6-red-dots.png",
         [] {
             return renderDieAtlas({0.78f, 0.07f, 0.07f}, 13, {.faceShade = 0.7f});
         }},
        {"Textures/felt.png", [] { return renderFelt(512, 21); }},
        {"Textures/wood.png", [] { return renderWood(512, 22); }},
        {"Textures/background.png", [] { return renderBackground(1024, 576, 23); }},
    };
    const SoundJob sounds[] = {
        {"Sounds/select.wav", makeSelect},     {"Sounds/lift.wav", makeLift},
        {"Sounds/deselect.wav", makeDeselect}, {"Sounds/fanfare.wav", makeFanfare},
        {"Sounds/bankrot.wav", makeBankrot},   {"Sounds/nula.wav", makeNula},
        {"Sounds/next.wav", makeNext},         {"Sounds/applause.wav", makeApplause},
        {"Sounds/roll.wav", makeRoll},
    };

    int failures = 0;
    unsigned seed = 1000;
    for (const TextureJob& job : textures) {
        std::string error = job.render().writePng(out / job.path, ++seed);
        if (!error.empty()) {
            std::fprintf(stderr, "tambrel-asset-generator: %s\n", error.c_str());
            ++failures;
        }
    }
    for (const SoundJob& job : sounds) {
        Rng rng(++seed);
        std::string error = writeWav(out / job.path, job.make(rng));
        if (!error.empty()) {
            std::fprintf(stderr, "tambrel-asset-generator: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
