/*
 * Runs the HTTP client against real servers on the loopback address and checks what arrives at
 * both ends. A request is built, sent, and carried out away from the test's thread; its completion
 * waits in the main-thread queue until Drain runs it, which Await does in a loop. Server handlers
 * run on other threads and leave headers, bodies and counters behind for the test to read. The
 * fixture marks the test's thread as the main one beforehand, and after each test shuts the client
 * down and then drains the queue.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "PlatformTestUtil.h"
#include "engine/core/MainThread.h"
#include "engine/platform/WebRequestCurl.h"

using engine::MainThread;
using engine::WebRequest;
using engine::WebResponse;
using Clock = std::chrono::steady_clock;

namespace {

// A real HTTP server on 127.0.0.1 with an ephemeral port.
struct LocalServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Lets the /slow handler leave its loop early; otherwise stopping the server could wait up to
    // 3 seconds for it.
    std::atomic<bool> closing{false};
    // Counts requests to /hello and /echo; the other routes leave it alone.
    std::atomic<int> served{0};
    // Goes up on entry to /slow, before any reply, so a test can tell that a transfer is in
    // flight.
    std::atomic<int> slowStarted{0};
    // Guards lastHeaders and lastBody, which server threads write and the test thread reads.
    std::mutex mutex;
    httplib::Headers lastHeaders;
    std::string lastBody;

    LocalServer() {
        server.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content("hello", "text/plain");
            ++served;
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Remember(req);
            res.set_content(req.body, req.get_header_value("Content-Type"));
            ++served;
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowStarted;
            // At most 300 × 10 ms = 3 seconds, well beyond the time limits that the tests set for
            // timeout and shutdown.
            for (int i = 0; i < 300 && !closing; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // This reply announces its length up front, unlike /bigchunked, where the client
            // learns the size only by counting.
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        server.Get("/bigheader", [](const httplib::Request&, httplib::Response& res) {
            // 5 << 20 is 5 MiB of header in front of a two-byte body.
            res.set_header("X-Padding", std::string(5 << 20, 'h'));
            res.set_content("ok", "text/plain");
        });
        server.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            // The server calls this repeatedly with the number of bytes sent so far: ten parts of
            // 10000, then done at offset 100000.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 100000) {
                    sink.done();
                    return true;
                }
                std::string part(10000, 'y');
                return sink.write(part.data(), part.size());
            });
        });
        server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number is how many redirects remain: /hop/2 leads to /hop/1, then to /hop/0,
            // which answers.
            int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("landed", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Binding before the thread starts means the port is known by the time Url is used.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // The flag must be set before stop so that a waiting /slow handler ends. The join comes
        // last, because destroying a thread that is still joinable terminates the program.
        closing = true;
        server.stop();
        thread.join();
    }
    void Remember(const httplib::Request& req) {
        // Handlers call this before they fill in the reply, so once a request has completed,
        // Header reports what that request sent.
        std::lock_guard lock(mutex);
        lastHeaders = req.headers;
        lastBody = req.body;
    }
    std::string Header(const std::string& name) {
        std::lock_guard lock(mutex);
        auto it = lastHeaders.find(name);
        // The marker text tells an absent header from one sent with an empty value.
        return it == lastHeaders.end() ? "<none>" : it->second;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

// Plays the frame loop's part: completions only arrive through the main-thread queue.
WebResponse Await(const std::shared_ptr<WebRequest::Operation>& op, double seconds = 5.0) {
    // When time runs out the check fails, but op->result is still returned as it stands, so the
    // caller's own checks run as well.
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!op->isDone && Clock::now() < until) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone) << "no completion within " << seconds << " s";
    return op->result;
}

struct WebRequestTest : ::testing::Test {
    // Each test gets its own server, so counters start at zero. It is destroyed after TearDown,
    // when the client has already been shut down.
    LocalServer server;
    static void SetUpTestSuite() {
        // A proxy from the environment must not sit between the tests and their local server.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        // Must be the thread that later calls Drain; gtest runs this and the test bodies on the
        // same one.
        MainThread::MarkCurrentAsMain();
    }
    void TearDown() override {
        // Shutdown comes first, because cancelled requests also queue completions. Draining
        // afterwards keeps them from reaching the next test.
        WebRequest::ShutdownAll();
        MainThread::Drain();
    }
};

}  // namespace

TEST_F(WebRequestTest, GetSucceedsAndSendsHeaders) {
    auto op = WebRequest::Get(server.Url("/hello"))
                  .SetHeader("X-Game", "webline")
                  .SetHeader("pn", "a.b")
                  .SendAsync();
    WebResponse r = Await(op);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(server.Header("X-Game"), "webline");
    EXPECT_EQ(server.Header("pn"), "a.b");
}

TEST_F(WebRequestTest, PostSendsBodyAndContentType) {
    const std::string json = R"({"adId":3,"type":"click","placement":"关卡"})";
    WebResponse r = Await(WebRequest::Post(server.Url("/echo"), json).SetHeader("secret", "s1").SendAsync());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, json);
    EXPECT_EQ(server.Header("Content-Type"), "application/json");
    EXPECT_EQ(server.Header("secret"), "s1");
    // libcurl can add "Expect: 100-continue" to a POST and hold the body back until the server
    // agrees. The client must not send that header.
    EXPECT_EQ(server.Header("Expect"), "<none>");
}

TEST_F(WebRequestTest, HeaderWithLineBreakIsRefused) {
    platform_test::LogCapture log;
    // Sent as it is, the line break would end X-A and start a second header, X-Evil. The whole
    // header is dropped, not trimmed, and the request still goes out.
    auto op = WebRequest::Get(server.Url("/hello")).SetHeader("X-A", "v\r\nX-Evil: 1").SendAsync();
    EXPECT_TRUE(Await(op).ok);
    EXPECT_EQ(server.Header("X-Evil"), "<none>");
    EXPECT_EQ(server.Header("X-A"), "<none>");
    EXPECT_TRUE(log.Has("refused header"));
}

TEST_F(WebRequestTest, NotFoundIsAFailureWithItsStatus) {
    WebResponse r = Await(WebRequest::Get(server.Url("/missing")).SendAsync());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "status 404");
    // The body of an error reply is kept, so callers can read the server's explanation.
    EXPECT_EQ(r.body, "not here");
}

TEST_F(WebRequestTest, TimeOutEndsTheRequest) {
    auto start = Clock::now();
    WebResponse r = Await(WebRequest::Get(server.Url("/slow")).SetTimeout(0.2f).SendAsync());
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    // Status 0 means that no reply arrived, as opposed to a reply with an error status.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_LT(took, 1.5);
}

TEST_F(WebRequestTest, OversizeReplyIsAborted) {
    // The limit has to hold both for a length announced in advance and for one that shows only as
    // chunks come in.
    for (const char* path : {"/big", "/bigchunked"}) {
        SCOPED_TRACE(path);
        WebResponse r = Await(WebRequest::Get(server.Url(path)).SetMaxReplyBytes(1000).SendAsync());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "reply larger than 1000 bytes");
        EXPECT_TRUE(r.body.empty());
        // The same reply passes without the explicit limit, so the limit was what stopped it.
        WebResponse fits = Await(WebRequest::Get(server.Url(path)).SendAsync());
        EXPECT_TRUE(fits.ok) << fits.error;
        EXPECT_EQ(fits.body.size(), 100000u);
    }
}

TEST_F(WebRequestTest, OversizeHeaderIsNamedAsSuch) {
    WebResponse r = Await(WebRequest::Get(server.Url("/bigheader")).SendAsync());
    EXPECT_FALSE(r.ok);
    // The error has to point at the header, since the body is tiny and a message about reply size
    // would mislead.
    EXPECT_NE(r.error.find("header"), std::string::npos) << r.error;
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFive) {
    // From /hop/5 the redirects lead to 4, 3, 2, 1 and 0, exactly five. /hop/6 needs a sixth and
    // must fail.
    WebResponse five = Await(WebRequest::Get(server.Url("/hop/5")).SendAsync());
    EXPECT_TRUE(five.ok) << five.error;
    EXPECT_EQ(five.body, "landed");
    WebResponse six = Await(WebRequest::Get(server.Url("/hop/6")).SendAsync());
    EXPECT_FALSE(six.ok);
    EXPECT_NE(six.body, "landed");
    EXPECT_NE(six.error.find("redirect"), std::string::npos) << six.error;
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpoken) {
    // The address without a scheme matters because libcurl by itself would guess http for it; here
    // it must be refused.
    for (std::string url :
         {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(server.port),
          std::string("gopher://127.0.0.1/"), std::string("127.0.0.1/hello"), std::string("")}) {
        SCOPED_TRACE(url);
        WebResponse r = Await(WebRequest::Get(url).SendAsync());
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("only http and https"), std::string::npos) << r.error;
    }
    // The first URL is plain http, so the limit on schemes must also apply to the target of a
    // redirect.
    WebResponse redirected = Await(WebRequest::Get(server.Url("/to-file")).SendAsync());
    EXPECT_FALSE(redirected.ok);
    EXPECT_FALSE(redirected.error.empty());
    EXPECT_NE(redirected.status, 200);
}

TEST_F(WebRequestTest, CompletionArrivesOnlyThroughTheMainThreadQueue) {
    std::thread::id ranOn;
    int calls = 0;
    WebRequest::Get(server.Url("/hello")).Send([&](const WebResponse& r) {
        EXPECT_TRUE(r.ok);
        ranOn = std::this_thread::get_id();
        ++calls;
    });
    auto until = Clock::now() + std::chrono::seconds(5);
    while (server.served == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The counter rises on the server before the client has the whole reply. The pause gives the
    // transfer time to finish and queue its completion, so a callback run too early would show in
    // calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0) << "a completion ran outside Drain";
    while (calls == 0 && Clock::now() < until) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WebRequestTest, ShutdownCancelsTransfersInFlightAndTheClientRestarts) {
    auto op = WebRequest::Get(server.Url("/slow")).SendAsync();
    auto until = Clock::now() + std::chrono::seconds(5);
    // Waits for the handler to start, so that the shutdown meets a transfer still waiting for its
    // reply.
    while (server.slowStarted == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto start = Clock::now();
    WebRequest::ShutdownAll();
    // The reply would take about 3 seconds, so finishing within 1 shows that shutdown did not wait
    // for it.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
    // A cancelled request still completes, and does so through the queue like any other.
    WebResponse r = Await(op);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "request cancelled");
    EXPECT_TRUE(Await(WebRequest::Get(server.Url("/hello")).SendAsync()).ok);
}

// The HTTP client library is opened on the first request: where it cannot be, each request fails
// (through the main-thread queue, like any failure) with a message naming the library, and once it
// can be again the next request goes through.
TEST_F(WebRequestTest, MissingHttpLibraryFailsEachRequestByName) {
    // Pairs a library to load with the text that the resulting error must contain.
    struct Case {
        const char* soname;
        const char* says;
    };
    // The first library does not exist. The second is a real one without curl's functions, so it
    // opens and the lookup of the functions fails.
    for (const Case c : {Case{"libwebline-no-such-curl.so.4", "libwebline-no-such-curl.so.4"},
                         Case{"libz.so.1", "libz.so.1 lacks curl_"}}) {
        engine::LoadCurlForTests(c.soname);
        auto op = WebRequest::Get(server.Url("/hello")).SendAsync();
        // Even a failure known at once must not complete inside SendAsync; it waits for Drain.
        EXPECT_FALSE(op->isDone);
        WebResponse r = Await(op);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // The blocking form returns its result directly, without the queue, and must report the
        // same error text.
        WebResponse blocking = WebRequest::Get(server.Url("/hello")).SendBlocking();
        EXPECT_FALSE(blocking.ok);
        EXPECT_EQ(blocking.error, r.error);
    }
    EXPECT_EQ(server.served, 0);
    engine::LoadCurlForTests("");
    // Both ways of sending work again in the same process, so an earlier failed load does not
    // stick.
    EXPECT_TRUE(Await(WebRequest::Get(server.Url("/hello")).SendAsync()).ok);
    EXPECT_TRUE(WebRequest::Get(server.Url("/hello")).SendBlocking().ok);
}

TEST(WebRequestTls, UntrustedCertificateIsRejected) {
    platform_test::TempDir dir;
    std::string key = (dir.path / "key.pem").string(), cert = (dir.path / "cert.pem").string();
    // Makes a self-signed certificate whose alternative name matches the address used below. The
    // host name check would pass, which leaves the unknown issuer as the reason to reject it.
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
        "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate here";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This test does not use the fixture, so it repeats the proxy and main-thread setup, and below
    // the shutdown and drain.
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    MainThread::MarkCurrentAsMain();
    auto op = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/hello").SendAsync();
    Await(op);
    WebRequest::ShutdownAll();
    MainThread::Drain();
    server.stop();
    thread.join();
    // The fatal check waits until the server thread is joined; returning earlier would destroy a
    // joinable thread and end the whole program.
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->result.ok);
    EXPECT_EQ(op->result.body, "");
    EXPECT_NE(op->result.error.find("certificate"), std::string::npos) << op->result.error;
}

// The exiting process is started fresh rather than forked: a fork of this multi-threaded process
// (the server runs on a thread) can inherit a lock another thread held, and hang under the sanitizers.
TEST(WebRequestChild, ExitsWithATransferInFlight) {
    // Without this variable, as in an ordinary run of the suite, the test skips itself.
    const char* url = std::getenv("WEBLINE_TEST_SLOW_URL");
    if (!url) GTEST_SKIP() << "run by ProcessExitWithATransferInFlightDoesNotHang in a process of its own";
    WebRequest::Get(url).Send([](const WebResponse&) {});
    // The server counts in the parent's memory; a pause puts the transfer in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // std::exit runs exit handlers and static destructors, where waiting for the transfer could
    // hang. Neither ShutdownAll nor Drain is called first, so process exit alone has to deal with
    // the open request.
    std::exit(0);
}

TEST_F(WebRequestTest, ProcessExitWithATransferInFlightDoesNotHang) {
    auto start = Clock::now();
    const std::string env = "WEBLINE_TEST_SLOW_URL=" + server.Url("/slow");
    // The child gets the parent's environment plus the URL. The list holds bare pointers, so env
    // must outlive the spawn call, and the null entry marks the end.
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    // On Linux this path leads to the running test binary, so the child is the same program
    // narrowed to one test by the filter.
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=WebRequestChild.ExitsWithATransferInFlight";
    char* argv[] = {self, filter, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A child that skipped its test would also exit with 0; this count shows that it really
    // reached /slow.
    EXPECT_EQ(server.slowStarted, 1);
    // A fresh process (and, under the sanitizers, a slower one) starts up first.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0)
        << "exit waited for the reply";
}
