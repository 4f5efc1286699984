/*
 * Resets the process-wide SDK and engine state for each test and offers helpers for passing time.
 * SetUp points the data path and preference store at a private folder; TearDown clears the clock
 * and network overrides and deletes that folder. Two kinds of time are separate here: PumpUntil
 * runs frames in real time, while AdvanceClockSeconds moves only the overridden SDK clock.
 */
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/BaseShowInterstitialController.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/config/HarbitonSDK.h"
#include "sdk/crosspromotion/CrossPromotionAdManager.h"
#include "sdk/data/HBTData.h"
#include "sdk/mmp/MMPManager.h"
#include "sdk/util/SdkClock.h"
#include "support/TestRuntime.h"

namespace sdktest {

// A fresh SDK per test: temporary data folder, empty preference store, new singletons, a fixed
// wall clock, no ad adapters unless a test installs some.
class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir = (std::filesystem::temp_directory_path() /
               ("webline-sdk-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::MainThread::MarkCurrentAsMain();
        engine::Application::SetDataPath(dir);
        engine::Application::SetHeadless(true);
        engine::Application::SetInternetReachableOverride(true);
        engine::PlayerPrefs::Open(dir);
        engine::PlayerPrefs::DeleteAll();
        sdk::HarbitonSDK::ResetState();
        // The override is in milliseconds, so the SDK clock reads 1,800,000,000 s until a test
        // advances it.
        sdk::SdkClock::SetOverride(int64_t{1'800'000'000'000});
        sdk::HarbitonAppSettingsLoader::LoadFrom("");
    }
    void TearDown() override {
        sdk::SdkClock::SetOverride(std::nullopt);
        engine::Application::SetInternetReachableOverride(std::nullopt);
        // The store is closed before the folder it was opened in is deleted.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Frames until `pred` holds (real waiting for network replies), at most `seconds` of wall time.
    bool PumpUntil(const std::function<bool()>& pred, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without running a frame, even with `seconds` at 0.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void AdvanceClockSeconds(double s) { sdk::SdkClock::AdvanceOverride(static_cast<int64_t>(s * 1000)); }

    // A missing file gives an empty string here and an empty list in Lines, not an error.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string dir;
    // As a fixture member it is built before SetUp and destroyed after TearDown, when the
    // preference store is already closed.
    testing_support::TestRuntime rt;
};

}  // namespace sdktest
