/*
 * Runs an HTTP server on its own thread that stores posted analytics batches, serves remote
 * values, and backs a token-guarded console and an optional web build. Start opens the store,
 * registers the handlers and binds the port before the thread begins, so handlers read those
 * fields without a lock. A batch goes to the store first, and only a newly stored one reaches the
 * in-memory lines and the append file. Console edits pass through SetConfig into the store, and
 * RemoteValues lays them over the starting values for game and console alike. Stop ends the loop
 * and joins the thread.
 */
#include "tools/backend/ReferenceBackend.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tools/backend/EventStore.h"
#include "tools/backend/SdkRoutes.h"

#ifndef WEBLINE_CONSOLE_DIR
// A relative path, so unless the build defines its own, the console's files are found only when
// the process runs from the folder that holds tools/.
#define WEBLINE_CONSOLE_DIR "tools/backend/console"
#endif

namespace tools {

using nlohmann::json;

namespace {

// Wall-clock Unix milliseconds, the same scale as the X-Webline-Clock header this value stands in
// for. It can jump when the system clock is set, so it does not suit measuring intervals.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Compares in time that depends only on the lengths, so a guess learns nothing from the timing.
bool SameSecret(const std::string& a, const std::string& b) {
    // Unequal lengths set a bit here that later steps can only add to, so the padding with zeros
    // below cannot make "ab" equal "ab" plus a NUL.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are gathered with OR and the loop has no early exit: 'c' against 'd' leaves
        // 7 in diff, and later equal bytes do not clear it.
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// A 64-bit hash, wrapping on overflow, that gives the same body the same batch id across runs.
// Changing it would make a resend of an already stored unnamed batch look new. It is not a
// cryptographic hash.
std::string Fnv(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, and the closing NUL.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Returns the bytes unchanged. A file that cannot be opened and an empty one both give an empty
// string, which the console handler takes as missing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The file under `root` a /play/ request names, or empty when it names none: no "..", no hidden
// names, no backslashes or NULs, and the resolved file (links followed) must lie inside the root.
std::string SiteFile(const std::string& root, const std::string& relative) {
    namespace fs = std::filesystem;
    std::string rel = relative.empty() ? "index.html" : relative;
    if (rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) return {};
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "js/" the last pass starts at 3, finds
    // an empty part and refuses. "index.html" ends after one pass with start at 11.
    while (start <= rel.size()) {
        const size_t end = std::min(rel.find('/', start), rel.size());
        const std::string part = rel.substr(start, end - start);
        if (part.empty() || part[0] == '.') return {};
        start = end + 1;
    }
    std::error_code ec;
    // Both paths are made canonical before they are compared, otherwise a link in the root's own
    // path would make its files look foreign. canonical also fails for a path that does not exist,
    // which ends as an empty result.
    const fs::path base = fs::canonical(root, ec);
    if (ec) return {};
    const fs::path file = fs::canonical(base / rel, ec);
    if (ec || !fs::is_regular_file(file, ec)) return {};
    // Compares whole path components, not characters: with root /srv/web, the file /srv/web2/x
    // stops at "web" against "web2", so base is not used up and the file is refused.
    const auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (b != base.end()) return {};
    return file.string();
}

// Chosen by the case-sensitive ending. Browsers compile WebAssembly while it streams only when it
// arrives as application/wasm.
const char* SiteType(const std::string& path) {
    if (path.ends_with(".html")) return "text/html; charset=utf-8";
    if (path.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (path.ends_with(".wasm")) return "application/wasm";
    if (path.ends_with(".json")) return "application/json";
    return "application/octet-stream";
}

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Whether a JSON value fits a remote key's type.
bool FitsType(const json& v, const std::string& type) {
    if (type == "bool") return v.is_boolean();
    // True for 3 but not for 3.0, while "number" below takes both. The text limit counts bytes of
    // UTF-8, not characters, and an unlisted type name fits nothing.
    if (type == "integer") return v.is_number_integer();
    if (type == "number") return v.is_number() && std::isfinite(v.get<double>());
    if (type == "text") return v.is_string() && v.get<std::string>().size() <= 1000;
    return false;
}

}  // namespace

// Lives on the heap behind impl_, so the this pointers held by the handlers and the server thread
// stay valid. Options, store and startValues are set in Start before the thread runs.
struct ReferenceBackend::Impl {
    httplib::Server server;
    std::thread thread;
    Options options;
    std::unique_ptr<EventStore> store;
    SdkRoutes sdk;
    json startValues = json::object();
    // Guards collected and keeps appends to the collect file from mixing, since the server runs
    // handlers on several threads. Mutable so that const readers can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> collected;
    std::atomic<int> configRequests{0};

    // Sends the 401 itself, so a caller only has to return on false. An empty configured token
    // refuses every request, even one with an empty bearer value.
    bool Authorized(const httplib::Request& req, httplib::Response& res) const {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        const bool ok = !options.consoleToken.empty() && header.rfind(prefix, 0) == 0 &&
                        SameSecret(header.substr(prefix.size()), options.consoleToken);
        if (!ok) Reply(res, 401, {{"error", "the console token is missing or wrong"}});
        return ok;
    }

    // Edits win over starting values: {"a":1,"b":2} with an edit b=5 gives {"a":1,"b":5}. The
    // merge is done on each call, so a console change shows in the next reply.
    json RemoteValues() const {
        json values = startValues;
        const json edited = store->ConfigValues();
        for (auto it = edited.begin(); it != edited.end(); ++it) values[it.key()] = it.value();
        return values;
    }

    // Answers a resend with 200 as well, so the sender can drop the batch; only the duplicate flag
    // tells the two apart.
    void Collect(const httplib::Request& req, httplib::Response& res) {
        EventStore::Batch b;
        b.body = req.body;
        b.install =
            req.has_header("X-Webline-Install") ? req.get_header_value("X-Webline-Install") : "anonymous";
        // A sender that names no batch is deduplicated by content: the same body twice is a resend.
        b.id = req.has_header("X-Webline-Batch") ? req.get_header_value("X-Webline-Batch")
                                                 : "body-" + Fnv(req.body);
        b.clockMs = NowMs();
        if (req.has_header("X-Webline-Clock")) {
            const std::string c = req.get_header_value("X-Webline-Clock");
            char* end = nullptr;
            const long long v = std::strtoll(c.c_str(), &end, 10);
            // strtoll stops at the first character it cannot use, so "12x" leaves end on 'x' and
            // is refused. An empty header needs its own test because end then already points at
            // the NUL.
            if (c.empty() || *end != '\0') {
                Reply(res, 400, {{"error", "X-Webline-Clock is not a whole number of milliseconds"}});
                return;
            }
            b.clockMs = v;
        }
        std::string error;
        // Must come before the lines are recorded: the early returns keep refused, failed and
        // repeated batches out of collected and the file.
        switch (store->Add(b, error)) {
            case EventStore::AddResult::Refused:
                Reply(res, 400, {{"error", error}});
                return;
            case EventStore::AddResult::Failed:
                Reply(res, 500, {{"error", "could not store the batch: " + error}});
                return;
            case EventStore::AddResult::Duplicate:
                Reply(res, 200, {{"ok", true}, {"duplicate", true}});
                return;
            case EventStore::AddResult::Stored:
                break;
        }
        json lines = json::parse(req.body, nullptr, false);
        std::lock_guard lock(mutex);
        std::ofstream out;
        // Append mode keeps lines from earlier runs. With no file named the stream stays closed
        // and the writes below have no effect.
        if (!options.collectFile.empty()) out.open(options.collectFile, std::ios::app);
        for (auto& line : lines) {
            collected.push_back(line.dump());
            // dump without indentation escapes newlines inside strings, so one element is exactly
            // one line of the file.
            if (out) out << line.dump() << '\n';
        }
        Reply(res, 200, {{"ok", true}, {"stored", lines.size()}});
    }

    // Checks the shape, then the key, then the value's type, and touches the store only after the
    // checks that apply have passed.
    void SetConfig(const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("key") || !body["key"].is_string()) {
            Reply(res, 400, {{"error", "expected {\"key\": …, \"value\": …}"}});
            return;
        }
        const std::string key = body["key"];
        const auto known = options.knownConfigKeys.find(key);
        // Only keys listed in the options can be written, and the entry found here also supplies
        // the type the value must have.
        if (known == options.knownConfigKeys.end()) {
            Reply(res, 400, {{"error", "unknown remote key \"" + key + "\""}});
            return;
        }
        std::string error;
        // Tested before the value, so {"key":"k","reset":true} needs none. Without an edit,
        // RemoteValues falls back to the starting value.
        if (body.value("reset", false)) {
            if (!store->DeleteConfigValue(key, NowMs(), error)) return Reply(res, 500, {{"error", error}});
            return Reply(res, 200, {{"ok", true}});
        }
        if (!body.contains("value") || !FitsType(body["value"], known->second)) {
            Reply(res, 400, {{"error", "\"" + key + "\" takes a " + known->second + " value"}});
            return;
        }
        if (!store->SetConfigValue(key, body["value"].dump(), NowMs(), error))
            return Reply(res, 500, {{"error", error}});
        Reply(res, 200, {{"ok", true}});
    }

    // Called once the options are in place, because whether the /play/ routes exist is decided
    // here and not per request.
    void Routes() {
        server.Get("/remote-config", [this](const httplib::Request&, httplib::Response& res) {
            ++configRequests;
            res.set_content(RemoteValues().dump(), "application/json");
        });
        server.Post("/collect",
                    [this](const httplib::Request& req, httplib::Response& res) { Collect(req, res); });
        server.Get("/worldtime", [](const httplib::Request&, httplib::Response& res) {
            std::time_t t = std::time(nullptr);
            std::tm tm{};
            // Fills a tm of its own, where localtime would share one static buffer between
            // concurrent handlers. The text is local time and carries no zone offset.
            localtime_r(&t, &tm);
            char buf[64];
            std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
            res.set_content(json{{"datetime", buf}}.dump(), "application/json");
        });
        server.Get("/cross-promotion", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[]", "application/json");
        });

        // The console: three fixed files, and its figures behind the token.
        static const std::pair<const char*, const char*> files[] = {{"/console", "index.html"},
                                                                    {"/console/", "index.html"},
                                                                    {"/console/console.js", "console.js"},
                                                                    {"/console/console.css", "console.css"}};
        for (const auto& entry : files) {
            // Copied into the handler by value, since the loop variable is gone when a request
            // comes. The pointer stays good because it names a string literal.
            const char* file = entry.second;
            server.Get(entry.first, [file](const httplib::Request&, httplib::Response& res) {
                const std::string f = file;
                const std::string text = ReadText(std::string(WEBLINE_CONSOLE_DIR) + "/" + f);
                if (text.empty()) return Reply(res, 404, {{"error", "the console's files are missing"}});
                const char* type = f.ends_with(".html") ? "text/html; charset=utf-8"
                                   : f.ends_with(".js") ? "text/javascript; charset=utf-8"
                                                        : "text/css; charset=utf-8";
                res.set_header("Cache-Control", "no-store");
                // Blocks inline scripts and styles, so the page must keep them in console.js and
                // console.css. Images may also be data: URLs.
                res.set_header("Content-Security-Policy", "default-src 'self'; img-src 'self' data:");
                res.set_content(text, type);
            });
        }
        // The web build beside the services: its page asks them from the same origin.
        if (!options.siteDir.empty()) {
            // Without the closing slash the page's relative links would resolve against / instead
            // of /play/.
            server.Get("/play", [](const httplib::Request&, httplib::Response& res) {
                res.status = 302;
                res.set_header("Location", "/play/");
            });
            server.Get(R"(/play/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                const std::string file = SiteFile(options.siteDir, req.matches[1]);
                if (file.empty()) return Reply(res, 404, {{"error", "no such file in the web build"}});
                std::string body = ReadText(file);
                // Cross-origin isolation lets a threaded build share memory; harmless for the other.
                res.set_header("Cross-Origin-Opener-Policy", "same-origin");
                // Makes the browser refuse resources from other origins unless they opt in, so the
                // web build has to load its parts from this server.
                res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
                res.set_header("Cache-Control", "no-store");
                res.set_content(std::move(body), SiteType(file));
            });
        }
        // Puts the token check in front of a GET handler. The handler is copied into the route
        // because the local api object ends with Routes.
        auto api = [this](const char* path, auto handler) {
            server.Get(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
                if (!Authorized(req, res)) return;
                handler(req, res);
            });
        };
        api("/console/api/totals", [this](auto&, auto& res) { Reply(res, 200, store->Totals()); });
        api("/console/api/funnel", [this](auto&, auto& res) { Reply(res, 200, store->Funnel()); });
        api("/console/api/ads", [this](auto&, auto& res) { Reply(res, 200, store->Ads()); });
        api("/console/api/retention", [this](auto&, auto& res) { Reply(res, 200, store->Retention()); });
        api("/console/api/level", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string n = req.get_param_value("n");
            char* end = nullptr;
            const long level = std::strtol(n.c_str(), &end, 10);
            // "12" passes while "", "12a" and "0" get a 400. The upper limit also keeps the cast
            // to int below from losing digits.
            if (n.empty() || *end != '\0' || level < 1 || level > 100000)
                return Reply(res, 400, {{"error", "n must be a level number"}});
            json out = store->LevelDetail(static_cast<int>(level));
            // The level's own shapes, for drawing the deaths over it (levels past the file set have none).
            if (!options.levelsDir.empty() && level <= 60) {
                // A missing or broken level file parses to a discarded value, and the reply then
                // goes out without "shape" instead of failing.
                json file = json::parse(
                    ReadText(options.levelsDir + "/level" + std::to_string(level) + ".json"), nullptr, false);
                if (!file.is_discarded() && file.is_object())
                    out["shape"] = {{"geometry", file.value("geometry", json::array())},
                                    {"hero", file.value("hero", json::object())},
                                    {"name", file.value("name", "")}};
            }
            Reply(res, 200, out);
        });
        // Lists each settable key even when it has no value yet, which shows as null. Values
        // outside knownConfigKeys are left out.
        api("/console/api/config", [this](auto&, auto& res) {
            json keys = json::array();
            const json values = RemoteValues();
            for (auto& [k, type] : options.knownConfigKeys)
                keys.push_back(
                    {{"key", k}, {"type", type}, {"value", values.contains(k) ? values[k] : json()}});
            Reply(res, 200, {{"keys", keys}, {"history", store->ConfigHistory()}});
        });
        // Registered directly because api covers only GET, so it has to make the token check
        // itself.
        server.Post("/console/api/config", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorized(req, res)) return;
            SetConfig(req, res);
        });
    }
};

ReferenceBackend::ReferenceBackend() : impl_(std::make_unique<Impl>()) {}
// Stops first, because destroying a thread that is still joinable ends the process.
ReferenceBackend::~ReferenceBackend() {
    Stop();
}

// The reason for a failure is dropped here, and with no token set the console's API answers 401.
bool ReferenceBackend::Start(int port, std::string remoteConfigJson, std::string collectFile) {
    Options o;
    o.port = port;
    o.remoteConfigJson = std::move(remoteConfigJson);
    o.collectFile = std::move(collectFile);
    std::string error;
    return Start(o, error);
}

// On true the port is bound and Port and Url give final values. On false, error says why and no
// thread was started.
bool ReferenceBackend::Start(const Options& options, std::string& error) {
    Impl& m = *impl_;
    m.options = options;
    json start = json::parse(options.remoteConfigJson, nullptr, false);
    if (start.is_discarded() || !start.is_object()) {
        error = "the starting remote values are not a JSON object";
        return false;
    }
    m.startValues = start;
    // Opened before the server runs, since the handlers use store without a null test.
    m.store = EventStore::Open(options.database, error);
    if (!m.store) return false;
    m.Routes();
    m.sdk.Register(m.server);
    m.server.set_payload_max_length(options.maxBodyBytes);
    // One request per connection, so an idle client does not keep a worker thread waiting.
    m.server.set_keep_alive_max_count(1);
    const int port = options.port;
    // Port 0 stores the number the system picked, a fixed port stores itself, and a failed bind
    // leaves -1, which the next test catches.
    m.options.port = port == 0 ? m.server.bind_to_any_port("127.0.0.1")
                               : (m.server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m.options.port <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    // Needs the bound port, so it follows the bind, and it precedes the thread so that no handler
    // sees it unset.
    m.sdk.baseUrl = Url("");
    m.thread = std::thread([&m] { m.server.listen_after_bind(); });
    return true;
}

// Does nothing before a successful Start or on a second call. The server must be stopped before
// the join, or the join would wait on a loop that does not end.
void ReferenceBackend::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

int ReferenceBackend::Port() const {
    return impl_->options.port;
}
// Adds path as it stands, so it should begin with a slash. Before Start has bound a port the
// result holds the default 0.
std::string ReferenceBackend::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->options.port) + path;
}
SdkRoutes& ReferenceBackend::Sdk() {
    return impl_->sdk;
}
// Empty until a Start has opened the store.
std::string ReferenceBackend::StorageDescription() const {
    return impl_->store ? impl_->store->Describe() : "";
}

// Returns a copy made under the lock, as a handler may be appending at the same time.
std::vector<std::string> ReferenceBackend::CollectedLines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->collected;
}

// Counts game-side fetches of /remote-config; the console reads the same values without adding to
// it.
int ReferenceBackend::RemoteConfigRequests() const {
    return impl_->configRequests.load();
}

}  // namespace tools
