#pragma once
// An advertising SDK for tests: it records every call in order and holds the initialisation and every
// interstitial load until the test completes it, with an interstitial or a failure, as late as it likes. A
// completed callback is posted to the running App like a real answer.

#include "engine/ads/ads.h"

#include <deque>
#include <map>

namespace engine::ads {

class RecordingAds : public Ads {
public:
    // `op`: "initialize", "createBanner", "loadBanner", "showBanner", "hideBanner", "destroyBanner",
    // "loadInterstitial", "showInterstitial", "destroyInterstitial".
    struct Call {
        std::string op;
        int handle = 0;
        std::string unitId{};
        AdRequest request{};
        AdSize size{};
        AdPosition position = AdPosition::Top;
    };

    void initialize(std::function<void(const InitStatus&)> done) override;
    AdSize adaptiveBannerSize() override { return bannerSize; }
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

    // The oldest initialisation or interstitial load still waiting; false when none waits. A successful load
    // delivers a new interstitial, which can be shown once.
    bool completeInit();
    bool completeInterstitialLoad(bool success);
    std::size_t pendingInterstitialLoads() const { return loads_.size(); }

    std::vector<Call> callsOf(const std::string& op) const;
    // Banners and interstitials made and not destroyed.
    int liveBanners() const;
    int liveInterstitials() const;

    std::vector<Call> calls;
    AdSize bannerSize{1280, 64};

private:
    int next_ = 1;
    std::map<int, bool> banners_;       // handle → destroyed
    std::map<int, bool> interstitials_; // handle → shown or destroyed
    std::deque<std::function<void(const InitStatus&)>> inits_;
    std::deque<InterstitialLoaded> loads_;
};

} // namespace engine::ads
