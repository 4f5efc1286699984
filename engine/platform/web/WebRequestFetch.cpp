/*
 * Runs requests through the browser's asynchronous fetch. StartTransfer keeps each started request
 * in a map keyed by its fetch handle; the success and error callbacks take it out again, turn the
 * handle into a WebResponse and close it. StopTransfers empties the same map and reports its
 * requests as cancelled. Whoever removes an entry delivers its result, so each request is answered
 * once.
 */
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/platform/WebTransport.h"

// The browser's transfers: emscripten's fetch (an XMLHttpRequest underneath). The browser follows
// redirects and checks certificates itself; time-out, size cap and error texts are kept as the
// desktop's.
namespace engine {
namespace {

// Lives on the heap and stays put until the request ends, because the fetch is given pointers into
// its strings and headerPtrs.
struct Transfer {
    TransferSpec spec;
    std::function<void(const WebResponse&)> onDone;
    std::vector<const char*> headerPtrs;  // name, value, ..., nullptr: what fetch takes
    double startedMs = 0;
    emscripten_fetch_t* fetch = nullptr;
};

std::unordered_map<emscripten_fetch_t*, std::unique_ptr<Transfer>>& Active() {
    static std::unordered_map<emscripten_fetch_t*, std::unique_ptr<Transfer>> active;
    return active;
}

// Null when the handle has no entry, as after StopTransfers has emptied the map.
std::unique_ptr<Transfer> Take(emscripten_fetch_t* f) {
    auto& active = Active();
    auto it = active.find(f);
    if (it == active.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    return t;
}

WebResponse Result(const Transfer& t, emscripten_fetch_t* f, bool transferred) {
    WebResponse r;
    r.status = f->status;
    if (!transferred && f->status == 0) {
        // Status 0 carries no cause, so elapsed time decides, with 20 ms of slack: for a 30000 ms
        // limit, failing at 29985 ms counts as a time-out, at 29000 ms as no reply.
        const double elapsed = emscripten_get_now() - t.startedMs;
        r.error = elapsed + 20 >= static_cast<double>(t.spec.timeoutMs)
                      ? fmt::format("timed out after {} ms", t.spec.timeoutMs)
                      : fmt::format("no reply from {} (refused, unreachable or blocked by the browser)",
                                    t.spec.url);
        return r;
    }
    const auto bytes = static_cast<size_t>(f->numBytes);
    if (bytes > t.spec.maxReplyBytes) {
        r.error = fmt::format("reply larger than {} bytes", t.spec.maxReplyBytes);
        return r;
    }
    if (f->data && bytes) r.body.assign(f->data, bytes);
    // The body is already set, so a 404 keeps its page text beside the error.
    if (r.status < 200 || r.status > 299)
        r.error = fmt::format("status {}", r.status);
    else
        r.ok = true;
    return r;
}

void Finish(emscripten_fetch_t* f, bool transferred) {
    std::unique_ptr<Transfer> t = Take(f);
    // Result reads status and data from the handle, so this must come before the close.
    if (t) DeliverResponse(std::move(t->onDone), Result(*t, f, transferred));
    emscripten_fetch_close(f);
}

void OnSuccess(emscripten_fetch_t* f) {
    Finish(f, true);
}
void OnError(emscripten_fetch_t* f) {
    // The error callback also comes for HTTP errors such as 404; a nonzero status means a reply
    // arrived, so it is reported by its status.
    Finish(f, f->status != 0);
}

}  // namespace

void StartTransfer(TransferSpec spec, std::function<void(const WebResponse&)> onDone) {
    auto t = std::make_unique<Transfer>();
    t->spec = std::move(spec);
    t->onDone = std::move(onDone);
    // Runs over the Transfer's own spec, after the move, so the pointers stay valid.
    for (const auto& [name, value] : t->spec.headers) {
        t->headerPtrs.push_back(name.c_str());
        t->headerPtrs.push_back(value.c_str());
    }
    t->headerPtrs.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t->spec.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->spec.timeoutMs);
    attr.requestHeaders = t->headerPtrs.data();
    if (t->spec.post) {
        attr.requestData = t->spec.body.data();
        attr.requestDataSize = t->spec.body.size();
    }
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    t->startedMs = emscripten_get_now();
    // The callbacks come from the browser's event loop, after this returns.
    emscripten_fetch_t* f = emscripten_fetch(&attr, t->spec.url.c_str());
    // The request is not in the map yet, so no callback can answer for it.
    if (!f) {
        DeliverResponse(std::move(t->onDone), WebResponse{false, 0, {}, "cannot start the request"});
        return;
    }
    t->fetch = f;
    Active().emplace(f, std::move(t));
}

// The page's thread cannot wait for a reply; the request goes out and its reply is dropped.
WebResponse RunTransferBlocking(TransferSpec spec) {
    // The null callback makes DeliverResponse drop the reply.
    StartTransfer(std::move(spec), nullptr);
    return WebResponse{false, 0, {}, "sent without waiting for the reply (the browser cannot block)"};
}

void StopTransfers() {
    auto active = std::move(Active());
    // A moved-from map has unspecified contents, so it is emptied explicitly before the handles
    // are closed.
    Active().clear();
    for (auto& [f, t] : active) {
        DeliverResponse(std::move(t->onDone), WebResponse{false, 0, {}, "request cancelled"});
        emscripten_fetch_close(f);
    }
}

}  // namespace engine
