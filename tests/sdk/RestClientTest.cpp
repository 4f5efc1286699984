/*
 * Checks that a request to a service that holds back its reply ends in the error callback after
 * about ten seconds. The handler stalls on a server thread while the test thread drains the
 * main-thread queue, and atomics carry the state shared between the two.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "LocalServer.h"
#include "SdkTestEnv.h"
#include "engine/core/MainThread.h"
#include "sdk/network/RestClient.h"

namespace {
class RestClientTest : public sdktest::SdkTest {};
}  // namespace

// A service that never answers must not hold the caller for longer than the client's 10 s.
TEST_F(RestClientTest, StallingServiceEndsInAnErrorAfterTheTimeOut) {
    sdktest::LocalServer server;
    std::atomic<bool> release{false};
    std::atomic<int> identityHeaders{0};
    server.server.Get("/stall", [&](const httplib::Request& req, httplib::Response& res) {
        identityHeaders = static_cast<int>(req.has_header("p") + req.has_header("pn"));
        // 200 steps of 100 ms hold the reply for about 20 s, well past the time-out, unless
        // `release` ends the stall.
        for (int i = 0; i < 200 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("late", "text/plain");
    });
    server.Start();

    bool done = false;
    std::string error, body;
    const auto start = std::chrono::steady_clock::now();
    sdk::RestClient::Send(false, server.Url("/stall"), "",
                          [&](const std::string& b) { body = b, done = true; },
                          [&](const std::string& e) { error = e, done = true; });
    // The 15 s cap turns a callback that never comes into a failed assertion instead of a hang.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
        engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Set before the first ASSERT, which can leave the test at once: stopping the server joins its
    // thread, and that waits for the handler.
    release = true;
    ASSERT_TRUE(done);
    EXPECT_TRUE(body.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_GT(waited, 9.0);
    EXPECT_LT(waited, 12.0);
    EXPECT_EQ(identityHeaders.load(), 2) << "identity headers go with every request";
}
