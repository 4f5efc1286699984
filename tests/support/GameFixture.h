#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "game/GameSession.h"
#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"

namespace testing_support {

// Frames of a game session at a fixed 60 Hz unless told otherwise (the session also moves the
// SDK's clock with them, as in a sim run).
struct SessionFrames {
    game::GameSession& session;
    engine::Runtime& runtime;
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) session.Frame(dt);
    }
    void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }
};

// The game as a session builds it (every service reset, the systems, every template registered) on
// a fresh store in a temp folder, with no scene loaded: for the rooms a test builds itself.
class SessionWorld {
  public:
    explicit SessionWorld(uint64_t seed = 1);
    ~SessionWorld();
    SessionWorld(const SessionWorld&) = delete;
    SessionWorld& operator=(const SessionWorld&) = delete;

    TempDir dir;
    std::unique_ptr<game::GameSession> session;
    engine::Runtime& runtime;
    engine::InputSystem& input;
    void Frames(int n, double dt = 1.0 / 60.0) { SessionFrames{*session, runtime}.Frames(n, dt); }
    void Seconds(double s, double dt = 1.0 / 60.0) { SessionFrames{*session, runtime}.Seconds(s, dt); }
};

// The options every test session starts from: the store in `dataDir`, no scene, the engine's
// default screen (the size the tests' pixel positions are written for).
game::GameSession::Options TestSessionOptions(const std::string& dataDir);

// The game as a session builds it (the same services, systems and templates), on a fresh store in a
// temp folder, with analytics recorded in memory; the test loads the game scene itself.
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
    std::unique_ptr<game::GameSession> session;
    std::unique_ptr<SessionFrames> rt;
};

std::string ParamString(const RecordingAnalytics::Event& e, const std::string& key);

}  // namespace testing_support
