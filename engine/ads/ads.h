#pragma once
// The advertising SDK: initialisation, a banner anchored at the top of the screen, interstitials, and the ad
// requests that carry keywords and extra parameters.
//
// Banners and interstitials are handles whose 0 is none. Loads and the initialisation answer later, on the
// main thread from the App's queue of posted callbacks; a caller whose object may be gone by then wraps its
// callback with engine::whileAlive. One SDK serves the run: the app installs the local one (house ads drawn
// by the game), tests a recording fake; until one is installed sdk() shows nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::ads {

struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
    AdRequest& addKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest& addExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    // `keywords ["Tambrel game"] extras {color_bg=9B30FF}`, for the log.
    std::string describe() const;
    bool operator==(const AdRequest&) const = default;
};

// Screen pixels.
struct AdSize {
    float width = 0;
    float height = 0;
    bool operator==(const AdSize&) const = default;
};
enum class AdPosition { Top, Bottom };

// What the initialisation reports: the ad sources and whether each is ready.
struct InitStatus {
    std::vector<std::pair<std::string, bool>> adapters;
};

using Banner = int;
using Interstitial = int;
// The interstitial a load delivered (0 when it failed) and the failure's text ("" on success).
using InterstitialLoaded = std::function<void(Interstitial, const std::string& error)>;

class Ads {
public:
    virtual ~Ads() = default;

    virtual void initialize(std::function<void(const InitStatus&)> done) = 0;

    // The anchored adaptive banner's size at full screen width for the screen's current orientation.
    virtual AdSize adaptiveBannerSize() = 0;
    // A banner that shows itself once it has loaded.
    virtual Banner createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual void loadBanner(Banner banner, const AdRequest& request) = 0;
    virtual void showBanner(Banner banner) = 0;
    virtual void hideBanner(Banner banner) = 0;
    virtual void destroyBanner(Banner banner) = 0;

    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialLoaded done) = 0;
    virtual bool canShowInterstitial(Interstitial interstitial) const = 0;
    virtual void showInterstitial(Interstitial interstitial) = 0;
    virtual void destroyInterstitial(Interstitial interstitial) = 0;
    // The texts of ads that the SDK draws itself (house ads), in the game's language, by their names (see
    // the SDK's own list); a name left out keeps its default. A network's ads ignore them.
    virtual void setAdTexts(const std::map<std::string, std::string>& texts) { (void)texts; }
};

Ads& sdk();
// Installs `ads` as the SDK, replacing any before it; nullptr goes back to the SDK that shows nothing.
Ads* install(std::unique_ptr<Ads> ads);

} // namespace engine::ads
