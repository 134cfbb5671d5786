/*
 * Turns attribute texts into typed values. Each read goes through find(), which marks the
 * attribute as asked for, then parses into a local and assigns only on success, so a component's
 * default survives a bad value. Failures collect in error_, where the first one stays; the loader
 * can then check failed() and unread() once configure() has run.
 */
#include "engine/core/component_settings.h"

#include <charconv>
#include <sstream>

namespace engine {

namespace {
bool parseFloat(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // std::from_chars does not accept a leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which isfinite() turns away.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Numbers separated by blanks; exactly `count` of them.
bool parseFloats(std::string_view text, float* out, int count) {
    // Runs of blanks, tabs and commas count as one separator, so "0, 1.5  0" is three numbers. For
    // a count of 2, "1" fails at the end and "1 2 3" fails at the third number, before anything is
    // written past out[1]. On failure `out` may be partly filled, which is why callers pass a
    // local.
    int n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ',') {
            ++j;
        }
        if (n >= count || !parseFloat(text.substr(i, j - i), out[n])) {
            return false;
        }
        ++n;
        i = j;
    }
    return n == count;
}
} // namespace

ComponentSettings::ComponentSettings(std::vector<std::pair<std::string, std::string>> attributes) {
    for (auto& [name, value] : attributes) {
        attributes_.push_back({std::move(name), std::move(value), false});
    }
}

ComponentSettings::Attribute* ComponentSettings::find(std::string_view name) {
    for (auto& a : attributes_) {
        if (a.name == name) {
            // Marked even if the value later proves malformed, so one bad attribute is not
            // reported as unread too.
            a.read = true;
            return &a;
        }
    }
    return nullptr;
}

// Does not mark the attribute: one that is only tested with has() still shows up in unread().
bool ComponentSettings::has(std::string_view name) const {
    for (const auto& a : attributes_) {
        if (a.name == name) {
            return true;
        }
    }
    return false;
}

void ComponentSettings::malformed(const Attribute& a, std::string_view expected) {
    // Only the first failure is kept. A Vec2 setting pos="1 x" gives: setting pos="1 x" is not two
    // numbers.
    if (error_.empty()) {
        error_ = "setting " + a.name + "=\"" + a.value + "\" is not " + std::string(expected);
    }
}

void ComponentSettings::fail(std::string_view name, std::string_view why) {
    if (error_.empty()) {
        error_ = "setting " + std::string(name) + ": " + std::string(why);
    }
}

bool ComponentSettings::read(std::string_view name, std::string& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    value = a->value;
    return true;
}

bool ComponentSettings::read(std::string_view name, float& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    float v = 0;
    if (!parseFloats(a->value, &v, 1)) {
        malformed(*a, "a number");
        return false;
    }
    value = v;
    return true;
}

bool ComponentSettings::read(std::string_view name, int& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    int v = 0;
    std::string_view t = a->value;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Stricter than the float read: " 5" and "+5" fail, "12.5" stops at the dot and fails, and a
    // number too large for int comes back with an error code instead of wrapping.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        malformed(*a, "a whole number");
        return false;
    }
    value = v;
    return true;
}

bool ComponentSettings::read(std::string_view name, bool& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    // The match is exact and case-sensitive, so "True" is malformed.
    if (a->value == "true" || a->value == "1") {
        value = true;
    } else if (a->value == "false" || a->value == "0") {
        value = false;
    } else {
        malformed(*a, "true or false");
        return false;
    }
    return true;
}

bool ComponentSettings::read(std::string_view name, Vec2& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    float v[2];
    if (!parseFloats(a->value, v, 2)) {
        malformed(*a, "two numbers");
        return false;
    }
    value = {v[0], v[1]};
    return true;
}

bool ComponentSettings::read(std::string_view name, Vec3& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    float v[3];
    if (!parseFloats(a->value, v, 3)) {
        malformed(*a, "three numbers");
        return false;
    }
    value = {v[0], v[1], v[2]};
    return true;
}

bool ComponentSettings::read(std::string_view name, Color& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    float v[4];
    // Alpha has to be written out, as three numbers are an error. The range of the values is not
    // checked.
    if (!parseFloats(a->value, v, 4)) {
        malformed(*a, "a colour of four numbers");
        return false;
    }
    value = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ComponentSettings::readRotation(std::string_view name, Quat& value) {
    // Reads through the Vec3 overload, so a malformed rotation is reported as not being three
    // numbers.
    Vec3 e;
    if (!read(name, e)) {
        return false;
    }
    value = Quat::euler(e.x, e.y, e.z);
    return true;
}

bool ComponentSettings::read(std::string_view name, std::vector<std::string>& value) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    // The list replaces any defaults. "a||b" gives "a", "" and "b"; "a|" gives only "a", because
    // getline yields nothing after a final separator; an empty text gives an empty list and still
    // returns true.
    value.clear();
    std::string item;
    std::istringstream in(a->value);
    while (std::getline(in, item, '|')) {
        value.push_back(item);
    }
    return true;
}

bool ComponentSettings::readResource(std::string_view name, std::string& path, ResourceKind kind) {
    Attribute* a = find(name);
    if (!a) {
        return false;
    }
    // The path is assigned only once the resource is known to exist; otherwise the caller keeps
    // its old path and the load can fail with this message.
    if (!Resources::exists(a->value, kind)) {
        if (error_.empty()) {
            error_ = "setting " + a->name + ": resource \"" + a->value + "\" is missing";
        }
        return false;
    }
    path = a->value;
    return true;
}

bool ComponentSettings::readTexture(std::string_view name, Texture& texture) {
    std::string path;
    if (!readResource(name, path, ResourceKind::Texture)) {
        return false;
    }
    texture = Resources::texture(path);
    return true;
}

std::vector<std::string> ComponentSettings::unread() const {
    std::vector<std::string> out;
    for (const auto& a : attributes_) {
        if (!a.read) {
            out.push_back(a.name);
        }
    }
    return out;
}

} // namespace engine
