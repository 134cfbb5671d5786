/*
 * Looks up scene objects by name for the menus and turns a failed lookup into a log line and a
 * null or a skipped write. The helpers stack: the text setter asks for the label, which asks for
 * the object, so a failure is logged once, at the level where it happens.
 */
#include "menus/objekty.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/services.h"
#include "engine/ui/graphic.h"

#include <filesystem>

namespace menu {

engine::GameObject* najdi(std::string_view scena, const std::string& meno) {
    // Without a running application there is no scene to search, so the lookup fails and is logged
    // like a missing object.
    engine::GameObject* o = engine::hasApp() ? engine::find(meno) : nullptr;
    if (!o) {
        engine::logError(std::string(scena) + ": no active object \"" + meno + "\"");
    }
    return o;
}

engine::Label* label(std::string_view scena, const std::string& meno) {
    engine::GameObject* o = najdi(scena, meno);
    engine::Label* l = o ? o->getComponentInChildren<engine::Label>() : nullptr;
    if (o && !l) {
        engine::logError(std::string(scena) + ": object \"" + meno + "\" has no text label");
    }
    return l;
}

void nastavText(std::string_view scena, const std::string& meno, const std::string& text) {
    if (engine::Label* l = label(scena, meno)) {
        l->text = text;
    }
}

void otvorOdkaz(const std::string& adresa) {
    if (adresa.empty()) {
        return; // the missing text has been reported by the language table
    }
    // "mailto:" has no "://", hence its own test, matched at position 0 only. "rules.html" passes
    // neither and is looked up as a resource.
    if (adresa.find("://") != std::string::npos || adresa.rfind("mailto:", 0) == 0) {
        engine::platform::openUrl(adresa);
        return;
    }
    auto subor = engine::Resources::resolve(adresa, engine::ResourceKind::Any);
    if (!subor) {
        engine::logError("the page \"" + adresa + "\" is not among the resources");
        return;
    }
    engine::platform::openUrl("file://" + std::filesystem::absolute(*subor).string());
}

} // namespace menu
