/*
 * Answers the game's platform questions through SDL and POSIX calls. The network answer comes in
 * stages: an override, then the environment, then the interfaces, which networkInterfaces gathers
 * and reachabilityOf judges without touching the system. The override and the requested sleep
 * timeout sit in function-local statics and last as long as the process. A timeout requested
 * before SDL's video subsystem runs is only remembered, so applySleepTimeout has to be called
 * again once video is up.
 */
#include "engine/platform/services.h"

#include <SDL.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_platform.h"
#endif
#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <net/if.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace engine::platform {

bool openUrl(const std::string& url) {
    if (url.empty())
        return false;
#ifdef __EMSCRIPTEN__
    return web::openUrl(url);
#endif
    // SDL_OpenURL returns 0 on success, and SDL_GetError holds the reason otherwise.
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("platform: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    logInfo("platform: opened " + url);
    return true;
}

Reachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const auto& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress)
            continue;
        // rfind with position 0 matches only at the start of the name, so it is a prefix test:
        // "wwan0" matches, "my-wwan" does not.
        bool mobile =
            i.name.rfind("wwan", 0) == 0 || i.name.rfind("ppp", 0) == 0 || i.name.rfind("rmnet", 0) == 0;
        if (!mobile)
            return Reachability::ViaLocalNetwork;
        // Only remembered, since a local interface later in the list outranks it: wwan0 followed
        // by eth0 gives ViaLocalNetwork, wwan0 alone ViaCarrierNetwork.
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrierNetwork : Reachability::NotReachable;
}

std::vector<NetworkInterface> networkInterfaces() {
    std::map<std::string, NetworkInterface> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        // getifaddrs lists an interface once for each of its addresses, so entries of one name are
        // merged here and a flag set by one of them stays set.
        NetworkInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = i.up || (a->ifa_flags & IFF_UP) != 0;
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            i.hasAddress = true;
    }
    // The names were copied into strings above, so nothing points into the list when it is freed.
    freeifaddrs(list);
    std::vector<NetworkInterface> out;
    for (auto& [n, i] : byName)
        out.push_back(i);
    return out;
}

namespace {
std::optional<Reachability>& reachabilityOverride() {
    static std::optional<Reachability> r;
    return r;
}
} // namespace

void setReachabilityOverride(std::optional<Reachability> reachability) {
    reachabilityOverride() = reachability;
}

Reachability networkReachability() {
    if (reachabilityOverride())
        return *reachabilityOverride();
    // Any other value, the empty one included, falls through to the real state.
    if (const char* env = std::getenv("TAMBREL_NETWORK")) {
        if (std::string_view(env) == "offline")
            return Reachability::NotReachable;
        if (std::string_view(env) == "online")
            return Reachability::ViaLocalNetwork;
    }
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces, only what the browser says.
    return web::online() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
#endif
    return reachabilityOf(networkInterfaces());
}

namespace {
SleepTimeout& requested() {
    static SleepTimeout t = SleepTimeout::SystemSetting;
    return t;
}
} // namespace

void setSleepTimeout(SleepTimeout timeout) {
    requested() = timeout;
    applySleepTimeout();
}

SleepTimeout sleepTimeout() {
    return requested();
}

void applySleepTimeout() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (requested() == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool screenSaverAllowed() {
    // Before video starts, SDL has no state to ask, so the answer is what the request will lead
    // to.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return requested() == SleepTimeout::SystemSetting;
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

std::string prefPath() {
    char* p = SDL_GetPrefPath(nullptr, "tambrel");
    if (!p)
        return {};
    // SDL allocated the path, so it is copied and then released with SDL_free.
    std::string s = p;
    SDL_free(p);
    // The size test keeps a lone "/" from becoming empty, which would read as a failure.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string platformDescription() {
    SDL_version compiled, linked;
    // The macro records the headers' version at build time; SDL_GetVersion asks the library loaded
    // now, and the two can differ.
    SDL_VERSION(&compiled);
    SDL_GetVersion(&linked);
    const char* video = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return "SDL " + std::to_string(compiled.major) + "." + std::to_string(compiled.minor) + "." +
           std::to_string(compiled.patch) + " (linked " + std::to_string(linked.major) + "." +
           std::to_string(linked.minor) + "." + std::to_string(linked.patch) + "), video driver " +
           (video ? video : "none");
}

std::jthread warmGraphicsDriver() {
#if defined(__linux__) && defined(TAMBREL_DRI_DIR)
    static bool started = false;
    if (started)
        return {};
    // Set before the checks below, so a call that finds no driver also counts and later calls
    // return an empty thread.
    started = true;
    std::string dir = TAMBREL_DRI_DIR;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        dir = paths;
        // The variable may list several folders, and only the first is tried: "/a:/b" gives "/a".
        // Without a colon, find returns npos and the whole text stays.
        dir = dir.substr(0, dir.find(':'));
    }
    // Mesa's drivers are one file under many names; this one is there wherever Mesa renders in software.
    std::string file = dir + "/swrast_dri.so";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    // Another vendor's GL beside Mesa's (a graphics card's own driver) may be the one the window gets;
    // loading Mesa's then would only cost memory.
    for (const char* vendors : {"/usr/share/glvnd/egl_vendor.d", "/etc/glvnd/egl_vendor.d"}) {
        // One file name without "mesa" in it ends the attempt. A folder that does not exist sets
        // ec instead of throwing, and the loop body never runs.
        for (std::filesystem::directory_iterator it(vendors, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().find("mesa") == std::string::npos)
                return {};
        ec.clear();
    }
    // The flags Mesa opens its driver with, so that its own open finds this one as it is. Never closed: the
    // driver stays loaded for the life of the process in any case.
    try {
        // The path is captured by value because this function returns while the thread may still
        // be reading it.
        return std::jthread([file] { dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL); });
    } catch (const std::system_error&) {
        return {}; // no thread to be had: the window loads the driver itself
    }
#else
    return {};
#endif
}

} // namespace engine::platform
