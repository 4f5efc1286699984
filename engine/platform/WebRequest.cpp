/*
 * Builds HTTP requests step by step and hands them to the platform's transport. Get or Post starts
 * a request, the setters refine it, and a send method checks the URL before copying the fields
 * into a TransferSpec. Replies to Send and SendAsync, refusals included, come back through
 * DeliverResponse and the main thread's queue; SendBlocking returns its result directly.
 */
#include "engine/platform/WebRequest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/WebTransport.h"

// What every platform's requests share: checking the URL and headers, the defaults, and the
// delivery of results; the transfer itself is the platform's (WebTransport.h).
namespace engine {
namespace {

bool IsHttpUrl(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// A header is one line: a CR or LF would let a value smuggle in further headers.
bool ValidHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    // Refuses spaces, control characters and the colon that would end the name early. Where char
    // is signed, bytes from 128 up are negative and fail the first test too.
    for (char c : name)
        if (c <= ' ' || c == ':' || c == 127) return false;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

TransferSpec Spec(const std::string& url, bool post, const std::string& body,
                  const std::vector<std::pair<std::string, std::string>>& headers, float timeout,
                  size_t maxReply) {
    TransferSpec s;
    s.url = url;
    s.post = post;
    s.body = body;
    s.headers = headers;
    // Seconds to whole milliseconds, at least 1: 2.5 gives 2500, while 0.0001 would round to 0,
    // which curl takes as no time-out at all.
    s.timeoutMs = std::max(1L, std::lround(static_cast<double>(timeout) * 1000.0));
    s.maxReplyBytes = maxReply;
    return s;
}

}  // namespace

void DeliverResponse(std::function<void(const WebResponse&)> onDone, WebResponse response) {
    // An empty onDone is accepted and its reply dropped; the browser transport relies on this for
    // requests sent without waiting.
    MainThread::Post([onDone = std::move(onDone), response = std::move(response)] {
        if (onDone) onDone(response);
    });
}

WebRequest WebRequest::Get(std::string url) {
    WebRequest r;
    r.url_ = std::move(url);
    return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r;
    r.url_ = std::move(url);
    r.post_ = true;
    r.body_ = std::move(body);
    if (!contentType.empty()) r.SetHeader("Content-Type", std::move(contentType));
    return r;
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
    if (!ValidHeader(name, value)) {
        Log::Error(
            fmt::format("WebRequest: refused header \"{}\" for {}: a header name or value "
                        "cannot hold line breaks",
                        name, url_));
        return *this;
    }
    // Names match without regard to case, so "content-type" set after Post replaces the value
    // already there and keeps the first spelling.
    for (auto& [n, v] : headers_) {
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            v = std::move(value);
            return *this;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::SetTimeout(float seconds) {
    // NaN, infinity, zero and negative values fall back to the default.
    timeout_ = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : DEFAULT_TIMEOUT_SECONDS;
    return *this;
}

WebRequest& WebRequest::SetMaxReplyBytes(size_t bytes) {
    maxReplyBytes_ = bytes;
    return *this;
}

std::shared_ptr<WebRequest::Operation> WebRequest::SendAsync() {
    auto op = std::make_shared<Operation>();
    // The callback shares ownership of the operation, so the caller may drop its pointer early.
    // The result is written before isDone, which a waiting routine polls.
    Send([op](const WebResponse& r) {
        op->result = r;
        op->isDone = true;
    });
    return op;
}

void WebRequest::Send(std::function<void(const WebResponse&)> onDone) {
    if (!IsHttpUrl(url_)) {
        DeliverResponse(
            std::move(onDone),
            WebResponse{
                false, 0, {}, fmt::format("refused URL \"{}\": only http and https are allowed", url_)});
        return;
    }
    // The spec holds copies, so this request may be changed, sent again or destroyed while the
    // transfer runs.
    StartTransfer(Spec(url_, post_, body_, headers_, timeout_, maxReplyBytes_), std::move(onDone));
}

WebResponse WebRequest::SendBlocking() {
    if (!IsHttpUrl(url_))
        return WebResponse{
            false, 0, {}, fmt::format("refused URL \"{}\": only http and https are allowed", url_)};
    return RunTransferBlocking(Spec(url_, post_, body_, headers_, timeout_, maxReplyBytes_));
}

void WebRequest::ShutdownAll() {
    StopTransfers();
}

}  // namespace engine
