/*
 * Runs a real HTTP server on its own thread and keeps a log of the requests it handled. A test
 * registers handlers on `server`, calls Start, builds addresses with Url and then inspects the
 * log. Start must come before Url, since the port stays 0 until then. The logger runs on the
 * server's side while the test reads from its own thread, so one mutex guards the log.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace sdktest {

// An HTTP server on 127.0.0.1 at an ephemeral port, for the length of a test.
class LocalServer {
  public:
    struct Request {
        std::string method, path, body;
        httplib::Headers headers;
    };
    LocalServer() {
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex);
            requests.push_back({req.method, req.path, req.body, req.headers});
        });
    }
    ~LocalServer() { Stop(); }
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        // Binding is done on the caller's thread, so `port` is set before the listener thread
        // starts.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        // Drop the client's kept-alive connections first, or the server waits them out.
        engine::WebRequest::ShutdownAll();
        server.stop();
        // Not joinable if Start never ran or Stop already did, so the destructor can follow an
        // explicit Stop.
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    size_t Count(const std::string& path) {
        std::lock_guard lock(mutex);
        size_t n = 0;
        for (auto& r : requests) n += r.path == path;
        return n;
    }

    httplib::Server server;
    int port = 0;

  private:
    std::thread thread;
    std::mutex mutex;
    std::vector<Request> requests;
};

}  // namespace sdktest
