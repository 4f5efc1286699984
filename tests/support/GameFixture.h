#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"
#include "support/TestRuntime.h"

namespace testing_support {

// The game scene on a fresh store in a temp folder, with analytics recorded in memory.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stored values to start from, applied before the game scene is built.
    virtual void Seed() {}
    void StartGameScene();
    void Frames(int n) { rt->Frames(n); }
    void Seconds(double s) { rt->Seconds(s); }

    const RecordingAnalytics::Event* LastEvent(const std::string& name) const;
    int CountEvents(const std::string& name) const;
    std::string LastProperty(const std::string& name) const;

    TempDir dir;
    RecordingAnalytics::Shared analytics;
    std::unique_ptr<TestRuntime> rt;
};

std::string ParamString(const RecordingAnalytics::Event& e, const std::string& key);

}  // namespace testing_support
