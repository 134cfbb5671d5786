#include "menus/nastavenia.h"

// The entries of the language dropdown, the element names of the language resource and the values that
// stavHry::indexJazyka selects from. "Deutch" is spelled so in the resource as well.
const std::string nastavenia::list[4] = {"Slovensky", "English", "Česky", "Deutch"};
