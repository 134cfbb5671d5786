/*
 * Formats ad requests for the log and holds the one SDK that sdk() hands out. The holder starts
 * with an SDK that shows nothing but still answers its callbacks, so callers need no separate
 * path; install() swaps what it holds.
 */
#include "engine/ads/ads.h"

#include "engine/app/app.h"
#include "engine/services/game_services.h"

namespace engine::ads {

std::string AdRequest::describe() const {
    std::string out = "keywords [";
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // The opening quote comes with the separator: keywords a and b give "a", "b".
        out += (i ? ", \"" : "\"") + keywords[i] + "\"";
    }
    out += "] extras {";
    for (std::size_t i = 0; i < extras.size(); ++i) {
        out += (i ? ", " : "") + extras[i].first + "=" + extras[i].second;
    }
    return out + "}";
}

namespace {

// The SDK before one is installed: no banner is made and every interstitial load fails, later.
class NoAds : public Ads {
public:
    void initialize(std::function<void(const InitStatus&)> done) override {
        if (done) {
            // Posted, so the answer never runs inside the caller's own call.
            services::deliverLater([done = std::move(done)] { done(InitStatus{}); });
        }
    }
    AdSize adaptiveBannerSize() override { return {}; }
    Banner createBanner(const std::string&, AdSize, AdPosition) override { return 0; }
    void loadBanner(Banner, const AdRequest&) override {}
    void showBanner(Banner) override {}
    void hideBanner(Banner) override {}
    void destroyBanner(Banner) override {}
    void loadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded done) override {
        if (done) {
            services::deliverLater([done = std::move(done)] { done(0, "no advertising in this build"); });
        }
    }
    bool canShowInterstitial(Interstitial) const override { return false; }
    void showInterstitial(Interstitial) override {}
    void destroyInterstitial(Interstitial) override {}
};

std::unique_ptr<Ads>& installed() {
    // Built on the first call, so static initialisers elsewhere can use it too.
    static std::unique_ptr<Ads> ads = std::make_unique<NoAds>();
    return ads;
}

} // namespace

Ads& sdk() {
    return *installed();
}

Ads* install(std::unique_ptr<Ads> ads) {
    // Assigning destroys the previous SDK, so references kept from sdk() dangle; null becomes a
    // new NoAds, which keeps the dereference in sdk() valid.
    installed() = ads ? std::move(ads) : std::make_unique<NoAds>();
    return installed().get();
}

} // namespace engine::ads
