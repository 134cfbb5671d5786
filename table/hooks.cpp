// What later work fills in: the achievement reports and the advertising. Until then each does nothing that
// could change a game: the reports are not made, and there is no banner or interstitial (the handles stay
// none, so nothing pauses the table).

#include "table/text_skript.h"

// The dice set's four-, five- and six-of-a-kind marks are cleared whoever the player is, so that a later
// report never sees a stale one.
void TextSkript::vyhodnotNiektoreUspechy() {
    if (allK) {
        allK->rovnake4 = false;
        allK->rovnake5 = false;
        allK->rovnake6 = false;
    }
}
void TextSkript::uspechyNaKonciHry() {}
void TextSkript::uspechyCasu(int h) {
    (void)h;
}

void TextSkript::inicializujReklamy() {}
void TextSkript::kadenciaReklamy(int a) {
    (void)a;
}
void TextSkript::zobrazBannerPriHode() {}
void TextSkript::prepniBanner() {
    zobrazenyBanner = !zobrazenyBanner;
}
void TextSkript::zobrazInterstitial() {}

void TextSkript::RequestBanner() {
    DestroyBannerAd();
}
void TextSkript::RequestInterstitial() {
    DestroyInterstAd();
}
void TextSkript::DestroyBannerAd() {
    bannerView = {};
}
void TextSkript::DestroyInterstAd() {
    interstitial = {};
}
void TextSkript::plnaVerzia() {}
void TextSkript::HandleInitCompleteAction(int initstatus) {
    (void)initstatus;
}
