#pragma once
// The settings of one component as written in a scene file: its XML attributes. A component reads the
// ones it knows in Component::configure; a malformed value, a missing resource or an attribute nobody read
// fails the scene load with one error naming the file, the object and the value.

#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ComponentSettings {
public:
    ComponentSettings() = default;
    explicit ComponentSettings(std::vector<std::pair<std::string, std::string>> attributes);

    bool has(std::string_view name) const;
    // Each read leaves `value` unchanged when the attribute is absent and returns whether it was present
    // and well formed. Numbers are decimal; vectors and colours are numbers separated by blanks
    // ("0 1.5 0", "1 0 0 1"); booleans are true/false or 1/0; rotations are Euler angles in degrees.
    bool read(std::string_view name, std::string& value);
    bool read(std::string_view name, float& value);
    bool read(std::string_view name, int& value);
    bool read(std::string_view name, bool& value);
    bool read(std::string_view name, Vec2& value);
    bool read(std::string_view name, Vec3& value);
    bool read(std::string_view name, Color& value);
    bool readRotation(std::string_view name, Quat& value);
    // A list of texts separated by '|' ("English|Slovensky").
    bool read(std::string_view name, std::vector<std::string>& value);
    // A resource path that must exist as the given kind.
    bool readResource(std::string_view name, std::string& path, ResourceKind kind);
    bool readTexture(std::string_view name, Texture& texture);

    // Records a failure found by the component itself (e.g. a value out of range).
    void fail(std::string_view name, std::string_view why);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Names of attributes that no read asked for.
    std::vector<std::string> unread() const;

private:
    struct Attribute {
        std::string name, value;
        bool read = false;
    };
    Attribute* find(std::string_view name);
    void malformed(const Attribute& a, std::string_view expected);

    std::vector<Attribute> attributes_;
    std::string error_;
};

} // namespace engine
