#include "tools/backend/ReferenceBackend.h"

#include "tools/backend/SdkRoutes.h"

#include <httplib.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace tools {

struct ReferenceBackend::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string remoteConfig;
    std::string collectFile;
    mutable std::mutex mutex;
    std::vector<std::string> collected;
    std::atomic<int> configRequests{0};
    SdkRoutes sdk;
};

ReferenceBackend::ReferenceBackend() : impl_(std::make_unique<Impl>()) {}
ReferenceBackend::~ReferenceBackend() { Stop(); }

bool ReferenceBackend::Start(int port, std::string remoteConfigJson, std::string collectFile) {
    Impl& m = *impl_;
    m.remoteConfig = std::move(remoteConfigJson);
    m.collectFile = std::move(collectFile);
    m.server.Get("/remote-config", [&m](const httplib::Request&, httplib::Response& res) {
        ++m.configRequests;
        res.set_content(m.remoteConfig, "application/json");
    });
    m.server.Post("/collect", [&m](const httplib::Request& req, httplib::Response& res) {
        auto j = nlohmann::json::parse(req.body, nullptr, false);
        if (!j.is_array()) {
            res.status = 400;
            res.set_content(R"({"error":"expected a JSON array of analytics lines"})", "application/json");
            return;
        }
        std::lock_guard lock(m.mutex);
        std::ofstream out;
        if (!m.collectFile.empty()) out.open(m.collectFile, std::ios::app);
        for (auto& line : j) {
            m.collected.push_back(line.dump());
            if (out) out << line.dump() << '\n';
        }
        res.set_content(R"({"ok":true})", "application/json");
    });
    m.server.Get("/worldtime", [](const httplib::Request&, httplib::Response& res) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[64];
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
        res.set_content(nlohmann::json{{"datetime", buf}}.dump(), "application/json");
    });
    m.server.Get("/cross-promotion", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[]", "application/json");
    });
    m.sdk.Register(m.server);
    m.server.set_keep_alive_max_count(1);
    m.port = port == 0 ? m.server.bind_to_any_port("127.0.0.1") : (m.server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m.port <= 0) return false;
    m.sdk.baseUrl = Url("");
    m.thread = std::thread([&m] { m.server.listen_after_bind(); });
    return true;
}

void ReferenceBackend::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

int ReferenceBackend::Port() const { return impl_->port; }
std::string ReferenceBackend::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

std::vector<std::string> ReferenceBackend::CollectedLines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->collected;
}

int ReferenceBackend::RemoteConfigRequests() const { return impl_->configRequests.load(); }
SdkRoutes& ReferenceBackend::Sdk() { return impl_->sdk; }

}  // namespace tools
