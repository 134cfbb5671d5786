// Glides, the zoom of the results, the side panels' ears and the pause curtain. The glides and the zoom
// are timed sequences of the controller; they advance by game time, so the curtain's time scale of 0
// holds every one of them where it is.

#include "engine/core/game_object.h"
#include "engine/core/glide.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "table/text_skript.h"

#include <algorithm>
#include <cmath>

engine::Sequence TextSkript::MoveObject(engine::Transform& thisTransform, engine::Vec3 startPos,
                                        engine::Vec3 endPos, float time) {
    // A glide of no length simply arrives.
    engine::Glide g(startPos, endPos, time);
    if (g.arrived()) {
        thisTransform.setPosition(endPos);
    }
    // A panel's glide between places of an earlier screen size stops where the new layout put the panel.
    const bool panel = (panelHracov && &thisTransform == &panelHracov->transform()) ||
                       (panelLogu && &thisTransform == &panelLogu->transform());
    const int rozlozenie = rozlozenie_;
    while (!g.arrived()) {
        if (panel && rozlozenie != rozlozenie_) {
            break;
        }
        thisTransform.setPosition(g.step(engine::time().deltaTime));
        co_await engine::nextFrame();
    }
    if (!panelHracovIsOpen_ && tlPauza_) {
        tlPauza_->setActive(true);
    }
}

engine::Sequence TextSkript::MoveObjectLate(engine::Transform& thisTransform, engine::Vec3 startPos,
                                            engine::Vec3 endPos, float time, float oneskorenie) {
    // The counter climbs to oneskorenie at oneskorenie / time per second, so the wait lasts `time`
    // seconds whatever oneskorenie is. Without a positive time there is nothing to wait for.
    if (time > 0) {
        const float rate = oneskorenie / time;
        float wait = 0;
        while (wait < oneskorenie) {
            wait += engine::time().deltaTime * rate;
            co_await engine::nextFrame();
        }
    }
    startSequence(MoveObject(thisTransform, startPos, endPos, time));
}

engine::Sequence TextSkript::ZoomObject(engine::Transform& thisTransform) {
    // cos(2 × angle) from 90° down to 0°: fast growth first, a gentle arrival at full size.
    double angle = 45;
    while (angle >= 0) {
        // The full size is the panel's scale for this screen: 1 unless the screen is too small for it.
        const float c = std::cos(static_cast<float>(DegreeToRadian(2 * angle))) * plnaMierka(thisTransform);
        thisTransform.setLocalScale({c, c, c});
        co_await engine::waitSeconds(0.01f);
        angle -= 1;
    }
}

double TextSkript::DegreeToRadian(double angle) {
    return angle * 3.14159265359 / 180;
}

void TextSkript::openPanelHracov() {
    if (panelHracov) {
        startSequence(
            MoveObject(panelHracov->transform(), startPolohaPaneluHracov_, endPolohaPaneluHracov_, 0.3f));
        navrch(panelHracov);
    }
    panelHracovIsOpen_ = true;
    // The open panel covers the pause control.
    if (tlPauza_) {
        tlPauza_->setActive(false);
    }
}

void TextSkript::closePanelHracov() {
    if (panelHracov) {
        startSequence(
            MoveObject(panelHracov->transform(), endPolohaPaneluHracov_, startPolohaPaneluHracov_, 0.3f));
    }
    panelHracovIsOpen_ = false;
}

void TextSkript::uchoPaneluHracov() {
    if (panelHracovIsOpen_) {
        closePanelHracov();
    } else {
        openPanelHracov();
    }
}

void TextSkript::openPanelLogu() {
    if (panelLogu) {
        startSequence(MoveObject(panelLogu->transform(), startPolohaLogu_, endPolohaLogu_, 0.3f));
        navrch(panelLogu);
    }
    panelLoguIsOpen_ = true;
    // The new-game button would stand over the open log.
    ukazNovuHru();
}

void TextSkript::closePanelLogu() {
    if (panelLogu) {
        startSequence(MoveObject(panelLogu->transform(), endPolohaLogu_, startPolohaLogu_, 0.3f));
    }
    panelLoguIsOpen_ = false;
    ukazNovuHru();
}

void TextSkript::uchoLogu() {
    if (panelLoguIsOpen_) {
        closePanelLogu();
    } else {
        openPanelLogu();
    }
}

void TextSkript::zobrazClonu() {
    engine::Time& t = engine::time();
    if (t.timeScale == 0) {
        if (clona_) {
            clona_->setActive(false);
        }
        t.timeScale = 1;
        if (panelHracovIsOpen_ && tlPauza_) {
            tlPauza_->setActive(false);
        }
        RequestInterstitial();
    } else {
        t.timeScale = 0;
        if (clona_) {
            clona_->setActive(true);
        }
        // Paused, the pause control must be reachable even where the open players panel covers it.
        if (panelHracovIsOpen_ && tlPauza_) {
            tlPauza_->setActive(true);
        }
    }
}
