#pragma once
// Scene objects as the menu controllers use them: found by name among the active objects, with a missing
// one reported in one error line that names the scene and the object, so that a scene file that lost an
// object shows what is wrong instead of a screen that silently does less.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace menu {

// The active object `meno` of the running scene; nullptr (and an error line naming `scena`) when none.
engine::GameObject* najdi(std::string_view scena, const std::string& meno);
// The first text label on the object or its descendants; nullptr (and an error line) when none.
engine::Label* label(std::string_view scena, const std::string& meno);
// Sets the first text label of the object; a missing object or label is reported and skipped.
void nastavText(std::string_view scena, const std::string& meno, const std::string& text);
// Opens a link of the language resource outside the application: an address with a scheme as it is, a
// relative one as the page of that name among the resources. A page that is missing is reported.
void otvorOdkaz(const std::string& adresa);

} // namespace menu
