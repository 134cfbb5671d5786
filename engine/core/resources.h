#pragma once
// Resources by path. A path such as "lang", "Textures/d6/d6-green-dots" or "scenes/hlScena" names a file
// without its extension; each kind of resource tries its own extensions under each root in turn. The roots
// are the source tree's resources/ and the build's generated resources/ (textures and sounds made at build
// time), or the ':'-separated list in the environment variable TAMBREL_RESOURCES_PATH for relocated builds.
// A ResourceRootsScope (or an App given roots, which holds one) puts other roots in force while it lives.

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

// A texture by resource path; id is unique per path within a run and 0 for the null texture. A run is an App:
// each one starts a table of its own, and code that runs with no App shares one.
struct Texture {
    std::string path;
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Texture&, const Texture&) = default;
};

class Resources {
public:
    // The roots of the innermost ResourceRootsScope alive, else the defaults.
    static std::vector<std::string> roots();

    // The file that holds the resource, or nothing when no root has it.
    static std::optional<std::string> resolve(std::string_view path, ResourceKind kind);
    static bool exists(std::string_view path, ResourceKind kind) { return resolve(path, kind).has_value(); }

    static Result<std::string> readText(std::string_view path, ResourceKind kind = ResourceKind::Text);
    static Result<std::vector<unsigned char>> readBytes(std::string_view path,
                                                        ResourceKind kind = ResourceKind::Any);

    // The texture handle of a path; the null texture (and an error line) when the file is missing.
    static Texture texture(std::string_view path);
};

// Puts `roots` in force, in place of the roots in force before, until it ends; those come back then. Scopes
// nest; an empty list stands for the defaults. So a test, a tool or an App that wants resources from a
// folder of its own names the folder once and cannot leave it behind for whatever runs next. Opened and
// ended on the main thread, never while another thread resolves a resource (the window driver's start).
class ResourceRootsScope {
public:
    explicit ResourceRootsScope(std::vector<std::string> roots);
    ~ResourceRootsScope();
    ResourceRootsScope(const ResourceRootsScope&) = delete;
    ResourceRootsScope& operator=(const ResourceRootsScope&) = delete;

private:
    friend class Resources;
    std::vector<std::string> roots_;
    ResourceRootsScope* outer_;
};

} // namespace engine
