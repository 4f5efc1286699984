/*
 * Holds the app's process-wide settings in one AppState and carries out its few outside actions.
 * OpenURL passes a link through IsOpenableUrl, records it, tells the observer and only then hands
 * it to SDL, or stops there when headless. internetReachable answers from the override if set,
 * then from a recent result, and otherwise by a TCP probe or a look at the network interfaces. The
 * data folder comes from SetDataPath or is worked out and created at first use.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* VERSION = "1.0.0";
constexpr const char* IDENTIFIER = "com.webline.game";
constexpr const char* APP_FOLDER = "webline";

struct AppState {
    std::mutex mutex;
    std::string dataPath;
    int targetFrameRate = 60;
    bool headless = true;
    std::vector<std::string> openedUrls;
    // Three states: empty means really check, while true or false is returned as it stands.
    std::optional<bool> reachableOverride;
    bool reachableCached = false;
    std::chrono::steady_clock::time_point reachableCheckedAt{};
    // Needed beside the time stamp because a default time_point is the clock's epoch, which may
    // lie less than a second back just after boot.
    bool reachableChecked = false;
    std::string probeHost;
    int probePort = 0;
    Application::UrlObserver urlObserver = nullptr;
};

// Built on first use, so it is ready even for calls made during static initialisation, whatever
// their order.
AppState& A() {
    static AppState a;
    return a;
}

// An empty HOME counts as unset. The user database is asked next, and the current directory is the
// last resort.
std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string DefaultDataPath() {
    namespace fs = std::filesystem;
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / APP_FOLDER).string();
    return (fs::path(HomeDir()) / ".local" / "share" / APP_FOLDER).string();
}

// A folder that already exists is no error. Failure is only logged, and callers keep the path
// anyway.
void CreateFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The short circuit matters: is_directory overwrites ec, so it must not run when creation has
    // already failed, or the reason would be lost from the message.
    if (ec || !std::filesystem::is_directory(dir, ec))
        Log::Error(fmt::format("Application: cannot create the data folder {}: {}", dir,
                               ec ? ec.message() : "not a folder"));
}

std::string LowerScheme(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // The cast is required: the cctype functions are undefined for negative values, which a
        // plain char may hold.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// Only s is lowered, so the prefix has to be given in lower case.
bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// A TCP connect with a short time-out: a refused or silent port reads as unreachable.
bool CanConnect(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (addrinfo* ai = found; ai && !ok; ai = ai->ai_next) {
        // Non-blocking, so that connect returns at once and the wait can be bounded by poll.
        const int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            // The socket turns writable when the attempt ends, whether it worked or not, so
            // SO_ERROR has to be read to tell the two apart. The wait is per address: a host with
            // two silent ones takes about 600 ms.
            ok = poll(&p, 1, 300) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return ok;
}

#ifdef __EMSCRIPTEN__
// The page has no interfaces to look at; the browser says whether it is online.
bool HasRouteOffLoopback() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
#else
// True as soon as one running interface has an address that is neither loopback nor link-local. No
// packet is sent.
bool HasRouteOffLoopback() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, so this test comes
        // before the family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            uint32_t ip = ntohl(a->sin_addr.s_addr);
            // 169.254/16 is what an interface gives itself when no network answered.
            found = (ip >> 16) != 0xA9FE && (ip >> 24) != 127;
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            const uint8_t* b = a->sin6_addr.s6_addr;
            // Link-local is fe80::/10, ten bits long, so only the top two bits of the second byte
            // are compared: febf matches, fec0 does not.
            bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
            found = !linkLocal && !IN6_IS_ADDR_LOOPBACK(&a->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}
#endif

}  // namespace

void Application::SetDataPath(std::string dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    // Made absolute now so that a later change of working directory does not move the data. From
    // /home/u, "data/../save/" becomes "/home/u/save/" and then loses its slash; the size check
    // below keeps a bare "/" intact.
    if (!ec) dir = abs.lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    CreateFolder(dir);
    std::lock_guard lock(A().mutex);
    A().dataPath = std::move(dir);
}

// The default folder is made only here, so calling SetDataPath first avoids creating it. The
// reference is to the shared string, so copy it to keep a value across a later SetDataPath.
const std::string& Application::persistentDataPath() {
    AppState& a = A();
    std::lock_guard lock(a.mutex);
    if (a.dataPath.empty()) {
        a.dataPath = DefaultDataPath();
        CreateFolder(a.dataPath);
    }
    return a.dataPath;
}

std::string Application::version() {
    return VERSION;
}
std::string Application::identifier() {
    return IDENTIFIER;
}

void Application::SetTargetFrameRate(int fps) {
    A().targetFrameRate = fps > 0 ? fps : -1;
}
int Application::targetFrameRate() {
    return A().targetFrameRate;
}

bool Application::IsOpenableUrl(const std::string& url) {
    // A link is handed to the desktop's opener as one argument; spaces and control characters have
    // no business in it (a real one is percent-encoded).
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
    std::string scheme = LowerScheme(url);
    if (scheme == "http" || scheme == "https") {
        size_t hostAt = scheme.size() + 3;
        return hostAt < url.size() && url[hostAt] != '/' && url[hostAt] != '?' && url[hostAt] != '#';
    }
    if (scheme == "market")
        return StartsWithNoCase(url, "market://details?") || StartsWithNoCase(url, "market://search?");
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error(
            fmt::format("Application: refused to open \"{}\": only http, https and store links "
                        "are opened",
                        url));
        return false;
    }
    bool headless;
    UrlObserver observer = nullptr;
    {
        // The lock covers only the copying. The mutex is not recursive, so an observer calling
        // ClearOpenedUrls under it would deadlock.
        std::lock_guard lock(A().mutex);
        A().openedUrls.push_back(url);
        headless = A().headless;
        observer = A().urlObserver;
    }
    // Runs before the link is opened, so the observer also hears of links that SDL then fails to
    // open.
    if (observer) observer(url);
    if (headless) {
        Log::Info(fmt::format("Application: open {} (headless, recorded)", url));
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(fmt::format("Application: cannot open {}: {}", url, SDL_GetError()));
        return false;
    }
    return true;
}

bool Application::isHeadless() {
    return A().headless;
}
void Application::SetHeadless(bool on) {
    A().headless = on;
}

const std::vector<std::string>& Application::openedUrls() {
    return A().openedUrls;
}

void Application::ClearOpenedUrls() {
    std::lock_guard lock(A().mutex);
    A().openedUrls.clear();
}

bool Application::internetReachable() {
    AppState& a = A();
    std::lock_guard lock(a.mutex);
    // Checked ahead of the cache, so setting or clearing the override takes effect at the next
    // call.
    if (a.reachableOverride) return *a.reachableOverride;
    // Interfaces change rarely; a second-old answer saves a netlink round trip per caller.
    auto now = std::chrono::steady_clock::now();
    // A steady clock is not disturbed when the wall clock is set. After a check at 10.0 s, a call
    // at 10.9 s reuses the answer and one at 11.1 s checks again.
    if (!a.reachableChecked || now - a.reachableCheckedAt > std::chrono::seconds(1)) {
        a.reachableCached =
            a.probeHost.empty() ? HasRouteOffLoopback() : CanConnect(a.probeHost, a.probePort);
        a.reachableCheckedAt = now;
        a.reachableChecked = true;
    }
    return a.reachableCached;
}

void Application::SetInternetReachableOverride(std::optional<bool> value) {
    std::lock_guard lock(A().mutex);
    A().reachableOverride = value;
}

}  // namespace engine

namespace engine {

void Application::SetReachabilityProbe(const std::string& host, int port) {
    std::lock_guard lock(A().mutex);
    A().probeHost = host;
    A().probePort = port;
    // The cached answer came from the previous way of checking and would otherwise be returned for
    // up to another second.
    A().reachableChecked = false;
}

void Application::SetUrlObserver(UrlObserver observer) {
    std::lock_guard lock(A().mutex);
    A().urlObserver = observer;
}

}  // namespace engine
