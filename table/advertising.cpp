// Advertising at the table: the banner at the top on alternate turns, the interstitials at the points cadence
// and after the results, the pause curtain that goes with each of them, and the ad-free edition's store link.
// The SDK answers later; its callbacks are bound to this controller and dropped once the table is gone.

#include "config/build_config.h"
#include "engine/ads/ads.h"
#include "engine/core/ref.h"
#include "engine/platform/services.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

#include <string>

namespace {

engine::ads::Ads& sdk() {
    return engine::ads::sdk();
}

// No interstitial interrupts a player this close to the points limit.
constexpr int okrajPredHranicou = 1500;

} // namespace

engine::ads::AdRequest TextSkript::createAdRequest() {
    engine::ads::AdRequest r;
    r.addKeyword("Tambrel game");
    r.addExtra("color_bg", "9B30FF");
    return r;
}

void TextSkript::inicializujReklamy() {
    sdk().initialize(engine::whileAlive<const engine::ads::InitStatus&>(
        lifetime(), [this](const engine::ads::InitStatus&) { HandleInitCompleteAction(0); }));
}

void TextSkript::HandleInitCompleteAction(int initstatus) {
    (void)initstatus;
}

void TextSkript::RequestBanner() {
    DestroyBannerAd();
    const engine::ads::AdSize velkost = sdk().adaptiveBannerSize();
    bannerView_.id = sdk().createBanner(build_config::bannerUnitId, velkost, engine::ads::AdPosition::Top);
    if (bannerView_) {
        sdk().loadBanner(bannerView_.id, createAdRequest());
    }
}

void TextSkript::RequestInterstitial() {
    DestroyInterstAd();
    // A load that a later one overtakes, or one that completes after the table is gone, would leave its
    // interstitial with nobody to destroy it: only the latest load's is kept, and the others are destroyed
    // as they arrive. Nothing reaches a controller that is gone.
    const int ziadost = ++poslednaZiadostInterstitial;
    sdk().loadInterstitial(
        build_config::interstitialUnitId, createAdRequest(),
        [this, zivy = lifetime().token(), ziadost](engine::ads::Interstitial dodana, const std::string&) {
            if (!*zivy || ziadost != poslednaZiadostInterstitial) {
                if (dodana != 0) {
                    sdk().destroyInterstitial(dodana);
                }
                return;
            }
            interstitial_.id = dodana;
        });
}

void TextSkript::DestroyBannerAd() {
    if (bannerView_) {
        sdk().destroyBanner(bannerView_.id);
        bannerView_ = {};
    }
}

void TextSkript::DestroyInterstAd() {
    if (interstitial_) {
        sdk().destroyInterstitial(interstitial_.id);
        interstitial_ = {};
    }
}

void TextSkript::plnaVerzia() {
    engine::platform::openUrl(build_config::storeLinkAdFree);
}

void TextSkript::zobrazBannerPriHode() {
    if (zobrazenyBanner_ && bannerView_) {
        sdk().showBanner(bannerView_.id);
    }
}

void TextSkript::kadenciaReklamy(int a) {
    if (!nastavenia::varStavHry()) {
        return;
    }
    const int hranica = nastavenia::varStavHry()->bodovaHranica;
    // In 64 bits: a limit near the largest int less a negative total must not overflow.
    if (a / freqR >= R_ && static_cast<long long>(hranica) - a > okrajPredHranicou) {
        zobrazInterstitial();
        zobrazClonu();
        ++R_;
    }
}

void TextSkript::prepniBanner() {
    if (bannerView_) {
        if (zobrazenyBanner_) {
            sdk().hideBanner(bannerView_.id);
        } else {
            sdk().showBanner(bannerView_.id);
        }
    }
    zobrazenyBanner_ = !zobrazenyBanner_;
}

void TextSkript::zobrazInterstitial() {
    if (interstitial_ && sdk().canShowInterstitial(interstitial_.id)) {
        sdk().showInterstitial(interstitial_.id);
    }
}
