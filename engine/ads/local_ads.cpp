/*
 * Paints ads with the game's own GUI and keeps their state in two maps, keyed by handles from one
 * counter. Show, hide and destroy calls change that state at once, while a load finishes later
 * through services::deliverLater. The overlay callback registered in the constructor reads the
 * state to draw it. onScreen_ holds the handle of the interstitial covering the screen, or 0; the
 * close button, the back key and destroying that interstitial set it back to 0.
 */
#include "engine/ads/local_ads.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/platform/services.h"
#include "engine/services/game_services.h"

#include <algorithm>
#include <cmath>

namespace engine::ads {

namespace {

constexpr int interstitialWindow = 9201;

// "9B30FF" as a colour; nullopt for anything else.
std::optional<Color> hexColor(const std::string& hex) {
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(c); })) {
        return std::nullopt;
    }
    // The digits are checked above, so std::stoi finds a number in each pair. For "9B30FF" part(0)
    // reads "9B", 155, and gives 155 / 255 = 0.61.
    auto part = [&](int i) {
        return static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
    };
    return Color{part(0), part(1), part(2), 1};
}

} // namespace

LocalAds::LocalAds(std::string storeLink) : storeLink_(std::move(storeLink)) {
    overlay_ = gui::addLastingOverlay([this] { draw(); },
                                      [this] {
                                          // The back key closes the interstitial as its close button does.
                                          if (onScreen_ == 0) {
                                              // With no interstitial up the press is not used, so
                                              // it stays free for the scene.
                                              return false;
                                          }
                                          onScreen_ = 0;
                                          return true;
                                      });
}

LocalAds::~LocalAds() {
    // Both overlay callbacks hold this, so they have to go first. Deliveries still waiting test
    // the lifetime token instead.
    gui::removeOverlay(overlay_);
}

void LocalAds::initialize(std::function<void(const InitStatus&)> done) {
    if (done) {
        services::deliverLater([done = std::move(done)] { done(InitStatus{{{"house ads", true}}}); });
    }
}

AdSize LocalAds::adaptiveBannerSize() {
    // An anchored adaptive banner is as wide as the screen and about a ninth of a landscape screen's height
    // (a fifteenth of a portrait one's), within 32 and 90 pixels.
    const Vec2 screen = screenSize();
    const float share = screen.x >= screen.y ? 1.0f / 9 : 1.0f / 15;
    // 1280x720 gives 720 / 9 = 80; 720x1280 gives 1280 / 15 = 85.3, rounded to 85; 1920x1080 gives
    // 120, held to 90.
    return {screen.x, std::round(std::clamp(screen.y * share, 32.0f, 90.0f))};
}

Banner LocalAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    // Starts at 1 and is shared with the interstitials, so 0 stays free to mean none.
    const Banner h = next_++;
    const AdSize adaptive = adaptiveBannerSize();
    // A size equal to the current adaptive one is what marks a banner as adaptive; the caller
    // passes no flag. The entry starts visible but not loaded, so it appears on delivery without a
    // showBanner call.
    banners_[h] = BannerState{.size = size,
                              .position = position,
                              .adaptive = size.width == adaptive.width && size.height == adaptive.height};
    logInfo("ads: banner " + std::to_string(h) + " for unit " + unitId + ", " +
            std::to_string(static_cast<int>(size.width)) + "x" +
            std::to_string(static_cast<int>(size.height)) +
            (position == AdPosition::Top ? " at the top" : " at the bottom"));
    return h;
}

void LocalAds::loadBanner(Banner banner, const AdRequest& request) {
    auto it = banners_.find(banner);
    if (it == banners_.end()) {
        return;
    }
    logInfo("ads: banner " + std::to_string(banner) + " requested with " + request.describe());
    // Only color_bg affects the drawing. A value that hexColor rejects leaves the colour as it
    // was.
    for (const auto& [key, value] : request.extras) {
        if (key == "color_bg") {
            if (auto c = hexColor(value)) {
                it->second.background = *c;
            }
        }
    }
    // It shows itself once loaded, which takes until the next frame.
    services::deliverLater([this, alive = lifetime_.token(), banner] {
        if (!*alive) {
            return;
        }
        // Found again by handle, because the banner may have been destroyed since the request,
        // which would invalidate the iterator above.
        if (auto b = banners_.find(banner); b != banners_.end()) {
            b->second.loaded = true;
        }
    });
}

void LocalAds::showBanner(Banner banner) {
    if (auto it = banners_.find(banner); it != banners_.end()) {
        it->second.visible = true;
    }
}

void LocalAds::hideBanner(Banner banner) {
    if (auto it = banners_.find(banner); it != banners_.end()) {
        // The loaded flag stays, so showBanner needs no new load. Hiding before delivery also
        // holds, as delivery does not touch visible.
        it->second.visible = false;
    }
}

void LocalAds::destroyBanner(Banner banner) {
    banners_.erase(banner);
}

void LocalAds::loadInterstitial(const std::string& unitId, const AdRequest& request,
                                InterstitialLoaded done) {
    // The handle is taken now for the log but has no entry until delivery, so canShowInterstitial
    // refuses it before then.
    const Interstitial h = next_++;
    logInfo("ads: interstitial " + std::to_string(h) + " for unit " + unitId + " requested with " +
            request.describe());
    services::deliverLater([this, alive = lifetime_.token(), h, done = std::move(done)] {
        if (!*alive) {
            return;
        }
        // Entered as not yet shown before done runs, so the callback may show it straight away.
        interstitials_[h] = false;
        if (done) {
            done(h, "");
        }
    });
}

bool LocalAds::canShowInterstitial(Interstitial interstitial) const {
    auto it = interstitials_.find(interstitial);
    return it != interstitials_.end() && !it->second && onScreen_ == 0;
}

void LocalAds::showInterstitial(Interstitial interstitial) {
    if (!canShowInterstitial(interstitial)) {
        return;
    }
    // Stays true after closing, so an interstitial is shown once and the next needs its own load.
    interstitials_[interstitial] = true;
    onScreen_ = interstitial;
    logInfo("ads: interstitial " + std::to_string(interstitial) + " shown");
}

void LocalAds::destroyInterstitial(Interstitial interstitial) {
    interstitials_.erase(interstitial);
    // A destroyed interstitial does not stay on the screen.
    if (onScreen_ == interstitial) {
        onScreen_ = 0;
    }
}

bool LocalAds::bannerOnScreen() const {
    return std::any_of(banners_.begin(), banners_.end(),
                       [](const auto& b) { return b.second.loaded && b.second.visible; });
}

void LocalAds::draw() {
    // The drawing below changes the GUI's shared skin and colour. Without these copies, put back
    // at the end, the ad's fonts and tint would carry over.
    const gui::Skin before = gui::skin();
    const Color tint = gui::color();
    for (const auto& [h, b] : banners_) {
        if (b.loaded && b.visible) {
            drawBanner(b);
        }
    }
    if (onScreen_ != 0) {
        drawInterstitial();
    }
    gui::skin() = before;
    gui::setColor(tint);
}

std::string LocalAds::text(const std::string& name, const char* fallback) const {
    auto it = texts_.find(name);
    // An empty text counts as missing, so it cannot blank a button.
    return it == texts_.end() || it->second.empty() ? std::string(fallback) : it->second;
}

namespace {
// A style that shrinks a text too long for its place down to the smallest size still read at arm's length
// (12 pixels at 720 pixels of the shorter side), rather than running past the screen.
gui::Style fitted(float size, float s, TextAlign align, bool wrap = false) {
    gui::Style st{static_cast<int>(size), align, wrap};
    st.shrinkToFit = true;
    // A shorter side of 1080 gives s = 1.5 and a floor of 18 pixels.
    st.minFontSize = static_cast<int>(std::ceil(12 * s));
    return st;
}
} // namespace

void LocalAds::drawBanner(const BannerState& b) {
    const Vec2 screen = screenSize();
    const float s = std::min(screen.x, screen.y) / 720.0f;
    // An adaptive banner is laid out again for a window that was resized or turned, as the platform's
    // banner view is.
    const AdSize size = b.adaptive ? adaptiveBannerSize() : b.size;
    const float x = (screen.x - size.width) / 2;
    const float y = b.position == AdPosition::Top ? 0 : screen.y - size.height;
    const Rect r{x, y, size.width, size.height};
    gui::Skin& skin = gui::skin();
    // The band in the request's colour (a button's face is its tint, darkened), the offer over it.
    skin.button = {static_cast<int>(size.height * 0.45f), TextAlign::MiddleCenter, false};
    // Multiplied by 2.4 to make up for that darkening and capped at 1: the default 0.61, 0.19, 1
    // becomes 1, 0.456, 1.
    gui::setColor({std::min(1.0f, b.background.r * 2.4f), std::min(1.0f, b.background.g * 2.4f),
                   std::min(1.0f, b.background.b * 2.4f), 1});
    // The empty button makes the whole band pressable. Its result waits until the labels are
    // drawn, so they also appear in the pass of the press.
    const bool pressed = gui::button(r, "");
    skin.label = fitted(size.height * 0.42f, s, TextAlign::MiddleCenter);
    gui::setColor({1, 1, 1, 1});
    gui::label({r.x + r.width * 0.02f, r.y, r.width * 0.68f, r.height},
               text("offer", "Tambrel ad-free edition - play without ads"));
    gui::setColor({1, 0.86f, 0.3f, 1});
    gui::label({r.x + r.width * 0.7f, r.y, r.width * 0.28f, r.height}, text("getIt", "Get it >"));
    if (pressed) {
        platform::openUrl(storeLink_);
    }
}

void LocalAds::drawInterstitial() {
    const Vec2 screen = screenSize();
    // Sized by the screen's shorter side, so the ad reads alike at any resolution and either way up.
    const float s = std::min(screen.x, screen.y) / 720.0f;
    const Rect r{0, 0, screen.x, screen.y};
    const float titleBar = gui::titleBarHeight();
    gui::modalWindow(
        interstitialWindow, r,
        [&](int) {
            gui::Skin& skin = gui::skin();
            skin.button = fitted(30 * s, s, TextAlign::MiddleCenter);
            gui::setColor({1, 1, 1, 1});
            if (gui::button({r.width - 220 * s, titleBar + 16 * s, 200 * s, 64 * s},
                            text("close", "Close X"))) {
                // Leaves before the rest is laid out, so the store button is not offered in the
                // pass that closes the ad.
                onScreen_ = 0;
                return;
            }
            // The close button ends at titleBar + 80 * s, so the heading starts at least 16 * s
            // below it.
            const float top = std::max(150 * s, titleBar + 96 * s);
            skin.label = fitted(84 * s, s, TextAlign::MiddleCenter);
            gui::setColor({0.75f, 0.45f, 1, 1});
            gui::label({0, top, r.width, 110 * s}, "Tambrel");
            skin.label = fitted(48 * s, s, TextAlign::MiddleCenter);
            gui::setColor({1, 1, 1, 1});
            gui::label({r.width * 0.05f, top + 120 * s, r.width * 0.9f, 70 * s},
                       text("edition", "The ad-free edition"));
            skin.label = fitted(30 * s, s, TextAlign::MiddleCenter, true);
            gui::setColor({0.8f, 0.8f, 0.85f, 1});
            // 70% of the width, but at least 600 * s: a 1280x720 screen gives 896 pixels, a
            // 720x1280 one 600 rather than 504.
            const float line = std::max(r.width * 0.7f, std::min(r.width - 40 * s, 600 * s));
            gui::label({(r.width - line) / 2, top + 200 * s, line, 110 * s},
                       text("pitch", "The same dice, the same table, no banners and no interruptions."));
            skin.button = fitted(38 * s, s, TextAlign::MiddleCenter);
            gui::setColor({1, 0.86f, 0.3f, 1});
            const float buy = std::min(520 * s, r.width - 40 * s);
            if (gui::button({(r.width - buy) / 2, top + 340 * s, buy, 90 * s},
                            text("buy", "Get the ad-free edition"))) {
                // onScreen_ is left alone, so the ad stays up until it is closed.
                platform::openUrl(storeLink_);
            }
        },
        text("window", "Advertisement"));
}

} // namespace engine::ads
