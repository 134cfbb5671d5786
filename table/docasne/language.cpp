// A stand-in for the table's captions until table/language.cpp is in the tree,
// so that everything linking the table keeps linking. table/CMakeLists.txt builds it only while table/language.cpp is missing.

#include "table/text_skript.h"

void TextSkript::nastavJazyk() {}
