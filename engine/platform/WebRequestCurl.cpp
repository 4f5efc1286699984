#include "engine/platform/WebRequestCurl.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/platform/WebTransport.h"

// The desktop's transfers: libcurl on one worker thread.
namespace engine {
namespace {

// libcurl (and the ~25 libraries only it pulls in) is opened on the first request, not at start:
// a process that never goes online, like the level solver's headless game and the thousands of
// copies of it it forks, maps far fewer regions, which keeps each fork and exit cheap.
// clang-format off
#define WEBLINE_CURL_FUNCTIONS(X)                                                          \
    X(global_init)                                                                         \
    X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_perform)            \
    X(easy_strerror) X(slist_append) X(slist_free_all)                                     \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)              \
    X(multi_perform) X(multi_info_read) X(multi_poll) X(multi_wakeup)
// clang-format on

struct CurlApi {
#define WEBLINE_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    WEBLINE_CURL_FUNCTIONS(WEBLINE_CURL_MEMBER)
#undef WEBLINE_CURL_MEMBER
    bool loaded = false;
    std::string error;
};

// The library's binary interface has kept this name since curl 7.16; the headers carry no number for it.
constexpr const char* CURL_SONAME = "libcurl.so.4";

CurlApi LoadCurl(const std::string& soname) {
    CurlApi t;
    void* lib = OpenLibrary(soname, "the HTTP client library", t.error);
    if (!lib) return t;
#define WEBLINE_CURL_BIND(name)            \
    if (!Bind(lib, "curl_" #name, t.name)) \
        return CurlApi{.error = soname + " lacks curl_" #name ", which this build uses"};
    WEBLINE_CURL_FUNCTIONS(WEBLINE_CURL_BIND)
#undef WEBLINE_CURL_BIND
    if (t.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return CurlApi{.error = soname + " could not start"};
    t.loaded = true;
    return t;
}

#undef WEBLINE_CURL_FUNCTIONS

CurlApi& CurlTable() {
    static CurlApi api = LoadCurl(CURL_SONAME);
    return api;
}

// Loaded once for the process, on first use; the library stays open for its life.
const CurlApi& Curl() {
    return CurlTable();
}

// curl_easy_setopt and curl_easy_getinfo are variadic: curl reads the value as the option's kind
// (a long, a curl_off_t or a pointer), so a plain int would be read as garbage. These hold every
// call to one value of those kinds, which curl.h's macros cannot do through a function pointer.
template <typename T>
CURLcode SetOpt(CURL* easy, CURLoption option, T value) {
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> || std::is_pointer_v<T>,
                  "curl reads an option's value as a long, a curl_off_t or a pointer");
    return Curl().easy_setopt(easy, option, value);
}

template <typename T>
CURLcode GetInfo(CURL* easy, CURLINFO info, T* out) {
    return Curl().easy_getinfo(easy, info, out);
}

using Callback = std::function<void(const WebResponse&)>;

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    bool post = false;
    std::string body;
    long timeoutMs = 0;
    size_t maxReplyBytes = 0;
    std::string reply;
    bool oversize = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback onDone;

    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }
};

void Deliver(Callback onDone, WebResponse response) {
    DeliverResponse(std::move(onDone), std::move(response));
}

// The request's fields as curl takes them.
void Fill(Transfer& t, TransferSpec spec) {
    t.url = std::move(spec.url);
    t.post = spec.post;
    t.body = std::move(spec.body);
    t.timeoutMs = spec.timeoutMs;
    t.maxReplyBytes = spec.maxReplyBytes;
    for (const auto& [name, value] : spec.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headers = Curl().slist_append(t.headers, line.c_str());
    }
    // curl adds "Expect: 100-continue" to larger bodies, which costs a round trip on every POST.
    if (t.post) t.headers = Curl().slist_append(t.headers, "Expect:");
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->reply.size() + n > t->maxReplyBytes) {
        t->oversize = true;
        return 0;  // aborts the transfer
    }
    t->reply.append(data, n);
    return n;
}

bool Configure(Transfer& t) {
    t.easy = Curl().easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    SetOpt(e, CURLOPT_URL, t.url.c_str());
    SetOpt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOpt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    SetOpt(e, CURLOPT_FOLLOWLOCATION, 1L);
    SetOpt(e, CURLOPT_MAXREDIRS, WebRequest::MAX_REDIRECTS);
    SetOpt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOpt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOpt(e, CURLOPT_NOSIGNAL, 1L);
    SetOpt(e, CURLOPT_TIMEOUT_MS, t.timeoutMs);
    SetOpt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxReplyBytes));
    SetOpt(e, CURLOPT_WRITEFUNCTION, &OnData);
    SetOpt(e, CURLOPT_WRITEDATA, &t);
    SetOpt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    SetOpt(e, CURLOPT_USERAGENT, "webline/1.0");
    SetOpt(e, CURLOPT_PRIVATE, &t);
    if (t.post) {
        SetOpt(e, CURLOPT_POST, 1L);
        SetOpt(e, CURLOPT_POSTFIELDS, t.body.data());
        SetOpt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    if (t.headers) SetOpt(e, CURLOPT_HTTPHEADER, t.headers);
    return true;
}

WebResponse Result(Transfer& t, CURLcode code) {
    WebResponse r;
    GetInfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.oversize || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = fmt::format("reply larger than {} bytes", t.maxReplyBytes);
        return r;
    }
    r.body = std::move(t.reply);
    if (code == CURLE_OUT_OF_MEMORY && !t.errorBuffer[0])
        // curl refuses a header line beyond its 100 KB limit with this code and no message.
        r.error = "reply header larger than curl accepts (100 KB), or out of memory";
    else if (code != CURLE_OK)
        r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(Curl().easy_strerror(code));
    else if (r.status < 200 || r.status > 299)
        r.error = fmt::format("status {}", r.status);
    else
        r.ok = true;
    return r;
}

// One worker thread drives every transfer through a curl multi handle; results go back to the main
// thread through its queue.
class Worker {
  public:
    static Worker& Get() {
        static Worker w;
        return w;
    }

    void Submit(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            if (!multi_) multi_ = Curl().multi_init();
            if (!multi_) {
                Deliver(std::move(t->onDone), WebResponse{false, 0, {}, "cannot start the HTTP client"});
                return;
            }
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        incoming_.push_back(std::move(t));
        Curl().multi_wakeup(multi_);
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
            Curl().multi_wakeup(multi_);
        }
        thread_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : incoming_) Cancel(*t);
        incoming_.clear();
        // Also closes the pooled connections.
        Curl().multi_cleanup(multi_);
        multi_ = nullptr;
    }

    ~Worker() { Stop(); }

  private:
    Worker() {
        // Makes the main-thread queue outlive this object, so cancellations at exit have a home.
        MainThread::IsMainThread();
    }

    static void Cancel(Transfer& t) {
        Deliver(std::move(t.onDone), WebResponse{false, 0, {}, "request cancelled"});
    }

    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        std::vector<std::unique_ptr<Transfer>> batch;
        while (true) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                batch.swap(incoming_);
            }
            for (auto& t : batch) {
                if (!Configure(*t) || Curl().multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    Deliver(std::move(t->onDone), WebResponse{false, 0, {}, "cannot start the request"});
                    continue;
                }
                CURL* easy = t->easy;
                active.emplace(easy, std::move(t));
            }
            batch.clear();
            int running = 0;
            Curl().multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = Curl().multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                CURLcode code = msg->data.result;
                Curl().multi_remove_handle(multi_, it->first);
                Transfer& t = *it->second;
                Deliver(std::move(t.onDone), Result(t, code));
                active.erase(it);
            }
            Curl().multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, t] : active) {
            Curl().multi_remove_handle(multi_, easy);
            Cancel(*t);
        }
    }

    std::mutex mutex_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> incoming_;
};

}  // namespace

void StartTransfer(TransferSpec spec, std::function<void(const WebResponse&)> onDone) {
    if (!Curl().loaded) {
        Deliver(std::move(onDone), WebResponse{false, 0, {}, Curl().error});
        return;
    }
    auto t = std::make_unique<Transfer>();
    Fill(*t, std::move(spec));
    t->onDone = std::move(onDone);
    Worker::Get().Submit(std::move(t));
}

WebResponse RunTransferBlocking(TransferSpec spec) {
    if (!Curl().loaded) return WebResponse{false, 0, {}, Curl().error};
    Transfer t;
    Fill(t, std::move(spec));
    if (!Configure(t)) return WebResponse{false, 0, {}, "curl could not start a transfer"};
    return Result(t, Curl().easy_perform(t.easy));
}

void StopTransfers() {
    Worker::Get().Stop();
}

void LoadCurlForTests(const std::string& soname) {
    StopTransfers();
    CurlTable() = LoadCurl(soname.empty() ? CURL_SONAME : soname);
}

}  // namespace engine
