/*
 * Turns command-line words into an Options value, or into an Error at the first word that does not
 * fit. The argc form only copies the words, and the vector form does the parsing in one pass.
 * Words are matched whole, options that need a value take the next word, and a repeated option
 * overwrites the earlier value. Rules that join two options are checked after the pass, so their
 * order on the line is free.
 */
#include "engine/core/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

namespace {
constexpr const char* kUsage =
    "usage: tambrel [--data-dir DIR] [--screen WxH]\n"
    "       tambrel --headless --script FILE [--data-dir DIR] [--screen WxH] [--frame-step SECONDS]\n"
    "       tambrel --help | --version\n";
constexpr const char* kWindowUsage =
    "window options: [--offscreen] [--fullscreen] [--quality 0..6] [--scene NAME] [--title TEXT]\n"
    "                [--frames N [--screenshot FILE.png]]\n";

// Succeeds only when the number uses up the whole text: "12px" stops at the p and fails, as do an
// empty text, a leading space or plus sign and a value too large for int. A failure may still
// change `out`, which holds 12 after "12px".
bool wholeNumber(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Finite only: "nan" and "inf" read as numbers but bound nothing.
bool realNumber(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

Error badValue(std::string_view option, std::string_view value, std::string_view wanted) {
    return Error{"bad value \"" + std::string(value) + "\" for " + std::string(option) + ": " +
                 std::string(wanted)};
}
} // namespace

std::string usageText(bool windowOptions) {
    return std::string(kUsage) + (windowOptions ? kWindowUsage : "");
}

Result<Options> parseOptions(int argc, char** argv, bool windowOptions) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parseOptions(args, windowOptions);
}

Result<Options> parseOptions(const std::vector<std::string>& args, bool windowOptions) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool window = windowOptions;
        // Without windowOptions the window options match nothing here or below, so they end as
        // unknown options. An option added to the value branches must be named here too, or it is
        // refused before reaching them.
        const bool takesValue = a == "--script" || a == "--data-dir" || a == "--frame-step" ||
                                a == "--screen" ||
                                (window && (a == "--screenshot" || a == "--frames" || a == "--quality" ||
                                            a == "--scene" || a == "--title"));
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (window && a == "--offscreen") {
            o.offscreen = true;
        } else if (window && a == "--fullscreen") {
            o.fullscreen = true;
        } else if (!takesValue) {
            return Error{"unknown option \"" + a + "\""};
        } else if (i + 1 >= args.size()) {
            return Error{"option " + a + " needs a value"};
        } else {
            // The next word is taken whatever it looks like, so "--script --headless" sets the
            // script to "--headless" and does not turn headless on.
            const std::string& v = args[++i];
            // An empty name would quietly mean "the default" further on (a data folder, the current
            // directory); nobody types one on purpose.
            if (v.empty() && a != "--title") {
                return badValue(a, v, "an empty value");
            }
            if (a == "--script") {
                o.script = v;
            } else if (a == "--data-dir") {
                o.dataDir = v;
            } else if (a == "--frame-step") {
                float s = 0;
                if (!realNumber(v, s) || s < kMinFrameStep || s > kMaxFrameStep) {
                    return badValue(a, v, "seconds from 0.0001 to 1");
                }
                o.frameStep = s;
            } else if (a == "--screen") {
                // Splits at the first x: "1280x720" gives 1280 and 720, while "800x600x2" fails
                // because "600x2" is not a whole number. The npos test comes first, since x + 1
                // would wrap to 0 without it.
                const auto x = v.find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !wholeNumber(std::string_view(v).substr(0, x), w) ||
                    !wholeNumber(std::string_view(v).substr(x + 1), h) || w < kMinScreenSide ||
                    h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide) {
                    return badValue(a, v, "WIDTHxHEIGHT in pixels, each from 16 to 16384");
                }
                o.screen = {static_cast<float>(w), static_cast<float>(h)};
            } else if (a == "--screenshot") {
                o.screenshotPath = v;
            } else if (a == "--frames") {
                // Parsed straight into the result; a refused value may be left there, but the
                // return drops `o` with it.
                if (!wholeNumber(v, o.screenshotFrames) || o.screenshotFrames < 1 ||
                    o.screenshotFrames > kMaxFrames) {
                    return badValue(a, v, "a whole number from 1 to 10000000");
                }
            } else if (a == "--quality") {
                int q = 0;
                if (!wholeNumber(v, q) || q < 0 || q > kMaxQuality) {
                    return badValue(a, v, "a quality level from 0 to 6");
                }
                o.quality = q;
            } else if (a == "--scene") {
                o.scene = v;
            } else if (a == "--title") {
                o.title = v;
            }
        }
    }
    // Only a missing --frames can leave 0 here, since the parser refuses anything below 1.
    if (!o.screenshotPath.empty() && o.screenshotFrames == 0) {
        return Error{"--screenshot FILE needs --frames N"};
    }
    if (o.headless && o.script.empty() && !o.help && !o.version) {
        return Error{"--headless needs --script FILE"};
    }
    return o;
}

} // namespace engine
