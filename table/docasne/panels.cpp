// A stand-in for the glides, panels and curtain until table/panels.cpp is in the tree,
// so that everything linking the table keeps linking. table/CMakeLists.txt builds it only while table/panels.cpp is missing.

#include "table/text_skript.h"

engine::Sequence TextSkript::MoveObject(engine::Transform& thisTransform, engine::Vec3 startPos,
                                                        engine::Vec3 endPos, float time) {
    (void)thisTransform;
    (void)startPos;
    (void)endPos;
    (void)time;
    co_return;
}
engine::Sequence TextSkript::MoveObjectLate(engine::Transform& thisTransform, engine::Vec3 startPos,
                                                            engine::Vec3 endPos, float time, float oneskorenie) {
    (void)thisTransform;
    (void)startPos;
    (void)endPos;
    (void)time;
    (void)oneskorenie;
    co_return;
}
engine::Sequence TextSkript::ZoomObject(engine::Transform& thisTransform) {
    (void)thisTransform;
    co_return;
}
double TextSkript::DegreeToRadian(double angle) { return angle * 3.14159265359 / 180.0; }
void TextSkript::openPanelHracov() {}
void TextSkript::closePanelHracov() {}
void TextSkript::uchoPaneluHracov() {}
void TextSkript::openPanelLogu() {}
void TextSkript::closePanelLogu() {}
void TextSkript::uchoLogu() {}
void TextSkript::zobrazClonu() {}
