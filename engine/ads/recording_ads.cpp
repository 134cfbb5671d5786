/*
 * Turns ad calls into entries of a public list and parks their callbacks in two queues, one for
 * initialisation and one for interstitial loads. The complete methods take the oldest callback and
 * pass it on through services::deliverLater, so it does not run inside them. Two maps, keyed by
 * handles from one counter, back the live counts.
 */
#include "engine/ads/recording_ads.h"

#include "engine/services/game_services.h"

#include <algorithm>

namespace engine::ads {

void RecordingAds::initialize(std::function<void(const InitStatus&)> done) {
    calls.push_back({.op = "initialize"});
    // An empty callback is queued too, so completeInit still has a request to complete.
    inits_.push_back(std::move(done));
}

Banner RecordingAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    const int h = next_++;
    banners_[h] = false;
    calls.push_back(
        {.op = "createBanner", .handle = h, .unitId = unitId, .size = size, .position = position});
    return h;
}

void RecordingAds::loadBanner(Banner banner, const AdRequest& request) {
    calls.push_back({.op = "loadBanner", .handle = banner, .request = request});
}

void RecordingAds::showBanner(Banner banner) {
    calls.push_back({.op = "showBanner", .handle = banner});
}

void RecordingAds::hideBanner(Banner banner) {
    calls.push_back({.op = "hideBanner", .handle = banner});
}

void RecordingAds::destroyBanner(Banner banner) {
    calls.push_back({.op = "destroyBanner", .handle = banner});
    // Marked rather than erased; liveBanners counts the entries that are still false.
    banners_[banner] = true;
}

void RecordingAds::loadInterstitial(const std::string& unitId, const AdRequest& request,
                                    InterstitialLoaded done) {
    // The record's handle stays 0, since one is given out only when the load succeeds.
    calls.push_back({.op = "loadInterstitial", .unitId = unitId, .request = request});
    loads_.push_back(std::move(done));
}

bool RecordingAds::canShowInterstitial(Interstitial interstitial) const {
    auto it = interstitials_.find(interstitial);
    return it != interstitials_.end() && !it->second;
}

void RecordingAds::showInterstitial(Interstitial interstitial) {
    // Recorded even when the interstitial cannot be shown, so a test sees the attempt.
    calls.push_back({.op = "showInterstitial", .handle = interstitial});
    if (auto it = interstitials_.find(interstitial); it != interstitials_.end()) {
        it->second = true;
    }
}

void RecordingAds::destroyInterstitial(Interstitial interstitial) {
    calls.push_back({.op = "destroyInterstitial", .handle = interstitial});
    // Erased, unlike a banner, so liveInterstitials can use the map's size. One that was shown
    // still counts until this call.
    interstitials_.erase(interstitial);
}

bool RecordingAds::completeInit() {
    if (inits_.empty()) {
        return false;
    }
    auto done = std::move(inits_.front());
    inits_.pop_front();
    if (done) {
        services::deliverLater([done = std::move(done)] { done(InitStatus{}); });
    }
    return true;
}

bool RecordingAds::completeInterstitialLoad(bool success) {
    if (loads_.empty()) {
        return false;
    }
    InterstitialLoaded done = std::move(loads_.front());
    loads_.pop_front();
    int h = 0;
    if (success) {
        h = next_++;
        // Entered before the callback is delivered, so it already counts as live and can be shown.
        interstitials_[h] = false;
    }
    if (done) {
        // A failed load leaves h at 0 and is told as "no fill"; a success has an empty error.
        services::deliverLater([done = std::move(done), h] { done(h, h ? "" : "no fill"); });
    }
    return true;
}

std::vector<RecordingAds::Call> RecordingAds::callsOf(const std::string& op) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.op == op; });
    return out;
}

int RecordingAds::liveBanners() const {
    return static_cast<int>(
        std::count_if(banners_.begin(), banners_.end(), [](const auto& b) { return !b.second; }));
}

int RecordingAds::liveInterstitials() const {
    return static_cast<int>(interstitials_.size());
}

} // namespace engine::ads
