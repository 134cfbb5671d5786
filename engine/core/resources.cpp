#include "engine/core/resources.h"

#include "engine/core/context.h"
#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#ifndef TAMBREL_RESOURCES_DIR
#define TAMBREL_RESOURCES_DIR "resources"
#endif
#ifndef TAMBREL_GENERATED_RESOURCES_DIR
#define TAMBREL_GENERATED_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {
// The innermost scope alive; each one links to the one it replaced, as the running AppContext does.
ResourceRootsScope*& innermost() {
    static ResourceRootsScope* scope = nullptr;
    return scope;
}

std::vector<std::string> defaultRoots() {
    if (const char* env = std::getenv("TAMBREL_RESOURCES_PATH"); env && *env) {
        std::vector<std::string> roots;
        std::string item;
        std::istringstream in(env);
        while (std::getline(in, item, ':')) {
            if (!item.empty()) {
                roots.push_back(item);
            }
        }
        return roots;
    }
    return {TAMBREL_RESOURCES_DIR, TAMBREL_GENERATED_RESOURCES_DIR};
}

std::vector<const char*> extensions(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Text:
        return {".xml", ".txt", ".json"};
    case ResourceKind::Texture:
        return {".png", ".jpg"};
    case ResourceKind::Sound:
        return {".wav", ".ogg"};
    case ResourceKind::Scene:
        return {".scene"};
    case ResourceKind::Font:
        return {".ttf"};
    case ResourceKind::Any:
        return {"", ".xml", ".txt", ".json", ".png", ".jpg", ".wav", ".ogg", ".scene", ".ttf"};
    }
    return {};
}

struct TextureTable {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
};
// The running App's table, so that a new run numbers its textures afresh; code with no App shares one.
TextureTable& textures() {
    if (AppContext* a = AppContext::current()) {
        return a->owned<TextureTable>();
    }
    static TextureTable noApp;
    return noApp;
}
} // namespace

ResourceRootsScope::ResourceRootsScope(std::vector<std::string> roots)
    : roots_(std::move(roots)), outer_(innermost()) {
    innermost() = this;
}

ResourceRootsScope::~ResourceRootsScope() {
    // Scopes end in the reverse order of their start, except when one is held by something that outlives
    // a later one (an App ended before a scope opened during its run): then the chain closes over it.
    ResourceRootsScope** link = &innermost();
    while (*link && *link != this) {
        link = &(*link)->outer_;
    }
    if (*link) {
        *link = outer_;
    }
}

std::vector<std::string> Resources::roots() {
    const ResourceRootsScope* scope = innermost();
    return !scope || scope->roots_.empty() ? defaultRoots() : scope->roots_;
}

std::optional<std::string> Resources::resolve(std::string_view path, ResourceKind kind) {
    // Paths stay inside the roots: no absolute paths and no way up.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& root : roots()) {
        for (const char* ext : extensions(kind)) {
            std::string candidate = root + "/" + std::string(path) + ext;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

Result<std::string> Resources::readText(std::string_view path, ResourceKind kind) {
    auto file = resolve(path, kind);
    if (!file) {
        return Error{"resource \"" + std::string(path) + "\" is missing"};
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return Error{"resource \"" + std::string(path) + "\" cannot be read (" + *file + ")"};
    }
    // In one read: a stream copied character by character is slow where every call may throw through
    // JavaScript (the web build), and the language resource is read before the first frame.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return Error{"resource \"" + std::string(path) + "\" cannot be read (" + *file + ")"};
    }
    return text;
}

Result<std::vector<unsigned char>> Resources::readBytes(std::string_view path, ResourceKind kind) {
    auto text = readText(path, kind);
    if (!text) {
        return Error{text.error()};
    }
    return std::vector<unsigned char>(text->begin(), text->end());
}

Texture Resources::texture(std::string_view path) {
    if (!exists(path, ResourceKind::Texture)) {
        logError("texture \"" + std::string(path) + "\" is missing");
        return {};
    }
    auto& t = textures();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(path);
    if (it == t.ids.end()) {
        it = t.ids.emplace(std::string(path), static_cast<int>(t.ids.size()) + 1).first;
    }
    return {it->first, it->second};
}

} // namespace engine
