#pragma once
// The advertising of the desktop build: house ads for the ad-free edition, drawn by the game above every
// scene. The banner is a band across the top of the screen in the request's background colour; the
// interstitial covers the screen until its close button is pressed. Either opens the store link of the
// ad-free edition when its offer is pressed. Every request is logged with its keywords and extras.

#include "engine/ads/ads.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <map>

namespace engine::ads {

class LocalAds : public Ads {
public:
    explicit LocalAds(std::string storeLink);
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void initialize(std::function<void(const InitStatus&)> done) override;
    AdSize adaptiveBannerSize() override;
    Banner createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void loadBanner(Banner banner, const AdRequest& request) override;
    void showBanner(Banner banner) override;
    void hideBanner(Banner banner) override;
    void destroyBanner(Banner banner) override;
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          InterstitialLoaded done) override;
    bool canShowInterstitial(Interstitial interstitial) const override;
    void showInterstitial(Interstitial interstitial) override;
    void destroyInterstitial(Interstitial interstitial) override;
    // Names: "offer" and "getIt" (the banner's two texts), "close" (the interstitial's close button),
    // "window" (its title), "edition", "pitch" and "buy" (its heading, its line and its store button).
    void setAdTexts(const std::map<std::string, std::string>& texts) override { texts_ = texts; }

    // For tests: a banner on the screen now, and the interstitial covering it (0 when none).
    bool bannerOnScreen() const;
    Interstitial interstitialOnScreen() const { return onScreen_; }

private:
    struct BannerState {
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool visible = true;
        bool adaptive = false; // sized as the anchored adaptive banner: it follows the screen's size
        Color background{0.61f, 0.19f, 1, 1};
    };
    void draw();
    void drawBanner(const BannerState& b);
    void drawInterstitial();
    // The text of a name of setAdTexts, else its English default.
    std::string text(const std::string& name, const char* fallback) const;

    std::string storeLink_;
    int next_ = 1;
    std::map<Banner, BannerState> banners_;
    std::map<Interstitial, bool> interstitials_; // handle → shown
    Interstitial onScreen_ = 0;
    std::map<std::string, std::string> texts_;
    int overlay_ = 0;
    Lifetime lifetime_;
};

} // namespace engine::ads
