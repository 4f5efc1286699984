#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebResponse {
    bool ok = false;  // transfer finished and HTTP status 2xx
    long status = 0;  // HTTP status, 0 when no reply
    std::string body;
    std::string error;  // curl's or ours ("reply larger than N bytes", "status 404"), empty when ok
};

// One HTTP request. Completion is delivered on the main thread (engine::MainThread) during a frame.
// Only http and https are spoken (redirects included, at most 5); certificates are always verified.
class WebRequest {
  public:
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json");
    WebRequest& SetHeader(std::string name, std::string value);
    WebRequest& SetTimeout(float seconds);       // default 30 s
    WebRequest& SetMaxReplyBytes(size_t bytes);  // default 8 MiB
    struct Operation {
        bool isDone = false;
        WebResponse result;
    };
    std::shared_ptr<Operation>
    SendAsync();  // routines: co_await WaitUntil([p = op.get()] { return p->isDone; })
    void Send(std::function<void(const WebResponse&)> onDone);
    // On the calling thread, bounded by the time-out: for the last posts of a quitting app, whose
    // main loop will not run again to deliver a reply.
    WebResponse SendBlocking();
    static void ShutdownAll();  // cancels transfers in flight (process exit, tests)

    static constexpr float DEFAULT_TIMEOUT_SECONDS = 30.0f;
    static constexpr size_t DEFAULT_MAX_REPLY_BYTES = 8u * 1024u * 1024u;
    static constexpr long MAX_REDIRECTS = 5;

    const std::string& url() const { return url_; }

  private:
    WebRequest() = default;

    std::string url_;
    bool post_ = false;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    float timeout_ = DEFAULT_TIMEOUT_SECONDS;
    size_t maxReplyBytes_ = DEFAULT_MAX_REPLY_BYTES;
};

}  // namespace engine
