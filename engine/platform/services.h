#pragma once
// The platform's services that go through SDL and the operating system: opening a link outside the
// application, network reachability, keeping the screen awake, and SDL's own preference folder.

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform {

// Hands the link to the desktop (xdg-open on Linux). True when it was handed on; whether a browser then
// opens it is not known to the application.
bool openUrl(const std::string& url);

enum class Reachability { NotReachable, ViaCarrierNetwork, ViaLocalNetwork };

// An interface as the operating system lists it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address
};
// Reachable when an interface other than loopback is up with an address; a mobile-broadband interface
// (wwan…, ppp…, rmnet…) counts as the carrier's network, any other as a local one.
Reachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> networkInterfaces();
// The interfaces' reachability, unless an override says otherwise: setReachabilityOverride (tests), else the
// environment variable TAMBREL_NETWORK set to "offline" or "online" (a run under test that must not depend on
// the machine's network).
Reachability networkReachability();
void setReachabilityOverride(std::optional<Reachability> reachability);
inline bool networkReachable() {
    return networkReachability() != Reachability::NotReachable;
}

// How long the screen may stay on without input: the system's own setting, or never off (the table keeps
// the screen on while it is open). Applied to the window at once, or when it opens.
enum class SleepTimeout { SystemSetting, NeverSleep };
void setSleepTimeout(SleepTimeout timeout);
SleepTimeout sleepTimeout();
// Applies the requested timeout to SDL's video subsystem (the window calls it when it opens).
void applySleepTimeout();
// Whether the screen saver may run now (false while the screen is kept awake).
bool screenSaverAllowed();

// SDL's preference folder for the application ($XDG_DATA_HOME/tambrel on Linux), created when missing,
// without a trailing '/'; empty when SDL cannot make one.
std::string prefPath();

// One line about the platform for the log: SDL's compiled and linked versions and the video driver.
std::string platformDescription();

// Starts loading the system's GL driver on a background thread, so that the window's GL set-up later finds it
// loaded and relocated: with a software renderer that is the largest single step of start-up. Where the
// driver is not where Mesa keeps it, or another vendor's GL is installed beside it, it does nothing; the
// window loads whatever it needs itself either way. While the driver loads, starting a thread waits for it:
// start them first. The thread is returned (not joinable when nothing was started) so that the caller joins
// it before it returns: a library still loading as the process exits could crash in its constructors.
std::jthread warmGraphicsDriver();

} // namespace engine::platform
