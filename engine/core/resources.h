#pragma once
// Resources by path. A path such as "lang", "Textures/d6/d6-green-dots" or "scenes/hlScena" names a file
// without its extension; each kind of resource tries its own extensions under each root in turn. The roots
// are the source tree's resources/ and the build's generated resources/ (textures and sounds made at build
// time), or the ':'-separated list in the environment variable TAMBREL_RESOURCES_PATH for relocated builds.

#include "engine/core/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceKind {
    Text,    // .xml .txt .json
    Texture, // .png .jpg
    Sound,   // .wav .ogg
    Scene,   // .scene
    Font,    // .ttf
    Any,     // the path as it is, then all of the above
};

// A texture by resource path; id is unique per path within a run and 0 for the null texture.
struct Texture {
    std::string path;
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Texture&, const Texture&) = default;
};

class Resources {
public:
    static std::vector<std::string> roots();
    // Replaces the roots (tests); an empty list restores the defaults.
    static void setRoots(std::vector<std::string> roots);

    // The file that holds the resource, or nothing when no root has it.
    static std::optional<std::string> resolve(std::string_view path, ResourceKind kind);
    static bool exists(std::string_view path, ResourceKind kind) { return resolve(path, kind).has_value(); }

    static Result<std::string> readText(std::string_view path, ResourceKind kind = ResourceKind::Text);
    static Result<std::vector<unsigned char>> readBytes(std::string_view path,
                                                        ResourceKind kind = ResourceKind::Any);

    // The texture handle of a path; the null texture (and an error line) when the file is missing.
    static Texture texture(std::string_view path);
};

} // namespace engine
