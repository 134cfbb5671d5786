// A stand-in for the results, statistics and leave-the-table window until table/results.cpp is in the tree,
// so that everything linking the table keeps linking. table/CMakeLists.txt builds it only while table/results.cpp is missing.

#include "table/text_skript.h"

void TextSkript::vyhodnotenie() {}
void TextSkript::closeVyhodnotenie() {}
void TextSkript::openStat() {}
void TextSkript::closeStat() {}
void TextSkript::onGui() {}
void TextSkript::openVyhodnotenie() {}
void TextSkript::vyplnStatistiku() {}
void TextSkript::vyplnZoznamHracov() {}
void TextSkript::ukoncovacieOkno(int windowID) { (void)windowID; }
