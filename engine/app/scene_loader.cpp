/*
 * Builds a live Scene from scene XML, or returns one Error and drops whatever was built so far.
 * parseScene parses the text, then a Loader walks the elements depth first: it creates an object,
 * applies its attributes, and reads its children in document order. Anchored positions are only
 * collected during that walk and are applied after the canvases have been fitted to the screen.
 * loadSceneFile finds the text by scene name and hands it to parseScene, while sceneTextureHints
 * parses the same text on its own and creates no objects.
 */
#include "engine/app/scene_loader.h"

#include "engine/core/component_settings.h"
#include "engine/core/resources.h"
#include "engine/core/scene_requirements.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

#include <pugixml.hpp>

namespace engine {

// Runs at the start of every parseScene, before readComponent creates components by name, so it
// must tolerate being called repeatedly.
void registerEngineComponents();

namespace {

// Objects nest at most this deep. Real scenes go a few levels down; the limit keeps a crafted file from
// exhausting the stack of the recursive reader below.
constexpr int kMaxNesting = 64;

// The state of one parse. It holds a reference to the caller's file name and raw pointers into the
// scene being built, so it must outlive neither. Each read function returns false after calling
// fail(), and its caller then returns at once.
struct Loader {
    const std::string& file;
    std::string error;
    // Anchored positions from the file, applied once every rectangle and canvas has its size.
    std::vector<std::pair<RectTransform*, Vec2>> placements;

    // Keeps only the first message and returns false, so that a reader can fail and return in one
    // statement. A duplicate rectangle on tlHod gives: FILE: object "tlHod": more than one <rect>.
    // A null object, as for a problem at the top level, is shown as "?".
    bool fail(const GameObject* object, const std::string& what) {
        if (error.empty()) {
            error = file + ": object \"" + (object ? object->name() : std::string("?")) + "\": " + what;
        }
        return false;
    }

    bool readObjectAttributes(const pugi::xml_node& node, GameObject& object) {
        ComponentSettings s;
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const auto& a : node.attributes()) {
            attributes.emplace_back(a.name(), a.value());
        }
        s = ComponentSettings(std::move(attributes));
        // readObject has already used the name. It is read again only so that the unread() check
        // below does not report it as unknown.
        std::string ignored;
        s.read("name", ignored);
        bool active = true;
        s.read("active", active);
        object.setActive(active);
        Vec3 v;
        if (s.read("position", v)) {
            object.transform().setLocalPosition(v);
        }
        Quat q;
        if (s.readRotation("rotation", q)) {
            object.transform().setLocalRotation(q);
        }
        Vec3 scale{1, 1, 1};
        if (s.read("scale", scale)) {
            object.transform().setLocalScale(scale);
        }
        // One check covers all the reads above. Some values may already be on the object by then,
        // which does no harm because a failed load discards the whole scene.
        if (s.failed()) {
            return fail(&object, s.error());
        }
        // Whatever no read asked for is an error, so a misspelt "positon" fails the load instead
        // of being ignored. A new attribute has to be read before this point.
        if (auto unread = s.unread(); !unread.empty()) {
            return fail(&object, "unknown attribute \"" + unread.front() + "\"");
        }
        return true;
    }

    bool readRect(const pugi::xml_node& node, GameObject& object) {
        if (object.rectTransform()) {
            return fail(&object, "more than one <rect>");
        }
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const auto& a : node.attributes()) {
            attributes.emplace_back(a.name(), a.value());
        }
        ComponentSettings s(std::move(attributes));
        RectTransform& r = object.addRectTransform();
        // Seeded from the new rectangle, because all four values are written back below whether or
        // not the file gives them.
        Vec2 anchorMin = r.anchorMin(), anchorMax = r.anchorMax(), pivot = r.pivot(), size = r.sizeDelta();
        Vec2 position{};
        s.read("anchorMin", anchorMin);
        s.read("anchorMax", anchorMax);
        s.read("pivot", pivot);
        s.read("size", size);
        s.read("position", position);
        if (s.failed()) {
            return fail(&object, "rect " + s.error());
        }
        if (auto unread = s.unread(); !unread.empty()) {
            return fail(&object, "unknown rect attribute \"" + unread.front() + "\"");
        }
        // Set directly: nothing below this object exists yet to keep in place.
        r.setAnchors(anchorMin, anchorMax);
        r.setPivot(pivot);
        r.setSizeDelta(size);
        // The address is kept until parseScene's last loop, so nothing may remove this rectangle
        // during the load.
        placements.emplace_back(&r, position);
        return true;
    }

    // Handles every element other than <object> and <rect>: the tag name selects the type and the
    // attributes become its settings. The component is attached before configure() runs, so
    // configure() can already reach its object, but siblings and children further down the file do
    // not exist yet.
    bool readComponent(const pugi::xml_node& node, GameObject& object) {
        std::string type = node.name();
        auto component = createComponent(type);
        if (!component) {
            return fail(&object, "unknown component \"" + type + "\"");
        }
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const auto& a : node.attributes()) {
            attributes.emplace_back(a.name(), a.value());
        }
        ComponentSettings s(std::move(attributes));
        // The object takes ownership here and `component` is empty afterwards, so the returned
        // pointer is used from now on.
        Component* c = object.attach(std::move(component));
        c->configure(s);
        if (s.failed()) {
            return fail(&object, type + " " + s.error());
        }
        // Only meaningful after configure(), whose reads decide which settings the type knows.
        if (auto unread = s.unread(); !unread.empty()) {
            return fail(&object, type + ": unknown setting \"" + unread.front() + "\"");
        }
        return true;
    }

    // Creates one object and, through recursion, everything below it. Top-level objects have depth
    // 1, so depth 64 is still accepted and 65 fails. Problems found before the object exists are
    // reported against its parent, with the byte offset to locate the element.
    bool readObject(const pugi::xml_node& node, Scene& scene, GameObject* parent, int depth = 1) {
        const char* name = node.attribute("name").value();
        if (depth > kMaxNesting) {
            return fail(parent, "objects nested deeper than " + std::to_string(kMaxNesting) +
                                    " levels (at \"" + name + "\", byte " +
                                    std::to_string(node.offset_debug()) + ")");
        }
        // pugixml gives "" for a missing attribute, so a missing name and an empty one both end
        // here.
        if (!*name) {
            return fail(parent,
                        "an <object> without a name (at byte " + std::to_string(node.offset_debug()) + ")");
        }
        GameObject* object = scene.createObject(name, parent);
        if (!readObjectAttributes(node, *object)) {
            return false;
        }
        for (const auto& child : node.children()) {
            // Text between elements is skipped without an error, unlike an unknown element.
            if (child.type() != pugi::node_element) {
                continue;
            }
            std::string_view tag = child.name();
            // The tags "object" and "rect" are taken first, so a component registered under either
            // name could not be reached from a file.
            bool ok = tag == "object" ? readObject(child, scene, object, depth + 1)
                      : tag == "rect" ? readRect(child, *object)
                                      : readComponent(child, *object);
            if (!ok) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

// The order matters: component types are registered before the walk, the controller check sees the
// finished tree, and positions come last because they depend on the canvas sizes. Every early
// return destroys the partly built scene through its unique_ptr.
Result<std::unique_ptr<Scene>> parseScene(std::string_view xml, const std::string& file,
                                          const std::string& name, Vec2 screenSize) {
    registerEngineComponents();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return Error{file + ": malformed XML at byte " + std::to_string(parsed.offset) + ": " +
                     parsed.description()};
    }
    pugi::xml_node root = doc.child("scene");
    if (!root) {
        return Error{file + ": no <scene> element"};
    }
    auto scene = std::make_unique<Scene>(name);
    Loader loader{file, {}, {}};
    for (const auto& node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        // Components and rectangles need an object to belong to, so only <object> may stand
        // directly under <scene>.
        if (std::string_view(node.name()) != "object") {
            return Error{file + ": unexpected <" + std::string(node.name()) + "> at the top level"};
        }
        if (!loader.readObject(node, *scene, nullptr)) {
            return Error{loader.error};
        }
    }
    if (std::string why = missingController(*scene); !why.empty()) {
        return Error{file + ": " + why};
    }
    // Canvases first: their size (the screen over the scale factor) is what the rectangles below them
    // are anchored in.
    ui::fitCanvases(*scene, screenSize);
    for (auto& [rect, position] : loader.placements) {
        // A position written on a canvas's own <rect> is not applied; the rectangles of other
        // objects get theirs.
        if (!rect->gameObject().getComponent<Canvas>()) {
            rect->setAnchoredPosition(position);
        }
    }
    return scene;
}

// The XPath matches both attributes on any element at any depth. Paths are not deduplicated: two
// dice with the same texture yield it twice, and an empty attribute yields an empty path.
std::vector<std::string> sceneTextureHints(const std::string& name) {
    std::vector<std::string> paths;
    auto text = Resources::readText("scenes/" + name, ResourceKind::Scene);
    if (!text)
        return paths;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size()))
        return paths;
    for (pugi::xpath_node n : doc.select_nodes("//@texture | //@sprite"))
        paths.emplace_back(n.attribute().value());
    return paths;
}

// `name` has no extension: "hlMenu" is looked up as "scenes/hlMenu", errors mention
// "scenes/hlMenu.scene", and the Scene itself is called "hlMenu". Resolving first gives a missing
// scene its own message, apart from a file that exists but cannot be read.
Result<std::unique_ptr<Scene>> loadSceneFile(const std::string& name, Vec2 screenSize) {
    std::string path = "scenes/" + name;
    auto file = Resources::resolve(path, ResourceKind::Scene);
    if (!file) {
        return Error{"scene \"" + name + "\" not found (" + path + ".scene)"};
    }
    auto text = Resources::readText(path, ResourceKind::Scene);
    if (!text) {
        return Error{text.error()};
    }
    return parseScene(*text, path + ".scene", name, screenSize);
}

} // namespace engine
