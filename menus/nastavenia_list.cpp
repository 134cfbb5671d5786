#include "menus/nastavenia.h"

// The entries of the language dropdown, the element names of the language resource and the values that
// stavHry::indexJazyka selects from. "Deutch" is spelled so in the resource as well. Plain literals keep the
// list constant-initialised, so code that runs during static initialisation can read it too.
const char* const nastavenia::list[4] = {"Slovensky", "English", "Česky", "Deutch"};
