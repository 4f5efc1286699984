#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Process-wide facts about the running app: where its data lives, what it is, and the few ways it
// reaches outside itself (opening links, checking the network).
class Application {
  public:
    static void SetDataPath(std::string dir);  // --data-dir; created if missing
    static const std::string&
    persistentDataPath();          // default $XDG_DATA_HOME/webline or ~/.local/share/webline
    static std::string version();  // "1.0.0"
    static std::string identifier();
    static void SetTargetFrameRate(int fps);  // <= 0: no cap
    static int targetFrameRate();
    static bool OpenURL(
        const std::string& url);  // http(s) and store links only, via SDL_OpenURL, never a shell
    // Headless (the default until the windowed player switches it off): OpenURL records instead of opening.
    static bool isHeadless();
    static void SetHeadless(bool);
    static const std::vector<std::string>& openedUrls();
    static bool internetReachable();                                // has a usable non-loopback network route
    static void SetInternetReachableOverride(std::optional<bool>);  // sim/test switch
    // Reachability decided by a TCP connect to host:port (a service the game needs) instead of the
    // route table; an empty host restores the route check. A refused port reads as offline.
    static void SetReachabilityProbe(const std::string& host, int port);
    // Sees every link OpenURL accepted (the sim trace); nullptr removes it.
    using UrlObserver = void (*)(const std::string& url);
    static void SetUrlObserver(UrlObserver observer);

    // Whether OpenURL would accept the link (http://host…, https://host…, market://details…).
    static bool IsOpenableUrl(const std::string& url);
    static void ClearOpenedUrls();
};

}  // namespace engine
