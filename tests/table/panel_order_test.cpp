// Which panel lies on top: the side panel opened last above the other, the statistics and the results above
// every button, and the new-game button never over the open log.

#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"
#include "tests/table/stol.h"

#include <string>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace panel_order_test {

namespace {

using stol_test::osoby;

class PoradiePanelov : public stol_test::Stol {
protected:
    engine::GameObject* objekt(const char* meno) { return runner().app().scene()->findAny(meno); }
    engine::Vec2 stred(const char* meno) {
        const engine::Rect r = objekt(meno)->rectTransform()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The panel (or other object straight under the canvas) that a press at `p` lands on.
    std::string navrchu(engine::Vec2 p) {
        engine::GameObject* o = engine::ui::hitTest(*runner().app().scene(), p);
        while (o && o->parent() && o->parent()->name() != "Canvas") {
            o = o->parent();
        }
        return o ? o->name() : "";
    }
};

TEST_F(PoradiePanelov, TheSidePanelOpenedLastLiesAboveTheOther) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvor(true, {405, 720}); // narrow: the two open panels overlap in the middle
    ctrl->uchoPaneluHracov();
    ctrl->uchoLogu();
    ASSERT_TRUE(runner().waitSeconds(0.4f));
    const engine::Rect h = objekt("PanelHracov")->rectTransform()->screenRect();
    const engine::Rect l = objekt("PanelLog")->rectTransform()->screenRect();
    ASSERT_LT(l.x, h.x + h.width) << "the open panels overlap";
    const engine::Vec2 spolocny{(l.x + h.x + h.width) / 2, l.y + 40};
    EXPECT_EQ(navrchu(spolocny), "PanelLog");

    ctrl->uchoPaneluHracov();
    ASSERT_TRUE(runner().waitSeconds(0.4f));
    ctrl->uchoPaneluHracov();
    ASSERT_TRUE(runner().waitSeconds(0.4f));
    EXPECT_EQ(navrchu(spolocny), "PanelHracov") << "opened again, it comes on top";
}

TEST_F(PoradiePanelov, StatisticsAndResultsLieAboveTheButtonsAndNewGameStaysOffTheOpenLog) {
    auto hraci = osoby({"Ada", "Bob"});
    hraci[1].body = 10000;
    stavHry& st = pripravStav(hraci);
    st.koniecHry = true;
    st.hraci.aktualHrac = 1;
    otvor();
    ctrl->dalsiHrac(); // the round ends: the results zoom in
    ASSERT_TRUE(runner().waitSeconds(1.0f));
    ctrl->uchoPaneluHracov();
    ctrl->openStat();
    EXPECT_EQ(navrchu(stred("txtVyhBody")), "PanelStatistika") << "opened after the results, above them";

    ctrl->closeVyhodnotenie(); // the new game is offered; the table pauses
    ASSERT_TRUE(objekt("tlNovaHra")->activeSelf());
    EXPECT_EQ(navrchu(stred("tlNovaHra")), "PanelStatistika") << "no button over the open statistics";
    ctrl->closeStat();
    EXPECT_EQ(navrchu(stred("tlNovaHra")), "tlNovaHra");

    ctrl->zobrazClonu(); // resume
    ctrl->uchoLogu();
    EXPECT_FALSE(objekt("tlNovaHra")->activeSelf()) << "it would stand over the open log";
    ctrl->uchoLogu();
    EXPECT_TRUE(objekt("tlNovaHra")->activeSelf());
    ctrl->novaHra();
    ctrl->uchoLogu();
    ctrl->uchoLogu();
    EXPECT_FALSE(objekt("tlNovaHra")->activeSelf()) << "not offered once the new game began";
}

} // namespace

} // namespace panel_order_test
