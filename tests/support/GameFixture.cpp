#include "support/GameFixture.h"

#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "game/common/Strings.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace testing_support {

game::GameSession::Options TestSessionOptions(const std::string& dataDir) {
    game::GameSession::Options options;
    options.dataDir = dataDir;
    options.startLoadingScene = false;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    return options;
}

namespace {
std::unique_ptr<game::GameSession> NewSession(const std::string& dataDir, uint64_t seed) {
    game::GameSession::Options options = TestSessionOptions(dataDir);
    options.seed = seed;
    return std::make_unique<game::GameSession>(options);
}
}  // namespace

SessionWorld::SessionWorld(uint64_t seed)
    : session(NewSession(dir.path(), seed)), runtime(session->Runtime()), input(session->Input()) {}

SessionWorld::~SessionWorld() {
    session.reset();
    // The next test in this process starts from nothing registered, loaded or set, as a lone one does.
    game::GameSession::ResetProcessState();
}

void GameFixture::SetUp() {
    game::GameSession::Options options = TestSessionOptions(dir.path());
    options.analytics = [this] { return std::make_unique<RecordingAnalytics>(&analytics); };
    session = std::make_unique<game::GameSession>(options);
    // The screens speak Chinese here, the language the assertions are written in, whatever the machine's
    // locale.
    game::Strings::SetLanguage("zh", false);
    // What the loading scene does before the game scene starts.
    sdk::CloudServiceManager::Instance().Initialize(false);
    engine::MainThread::Drain();
    rt = std::make_unique<SessionFrames>(SessionFrames{*session, session->Runtime()});
}

void GameFixture::TearDown() {
    rt.reset();
    session.reset();
    // The templates, scenes and settings of this session stay out of the next test in this process.
    game::GameSession::ResetProcessState();
}

void GameFixture::StartGameScene() {
    Seed();
    engine::SceneManager::LoadScene("GamePlay");
    rt->Frames(1);
}

const RecordingAnalytics::Event* GameFixture::LastEvent(const std::string& name) const {
    for (auto it = analytics.events.rbegin(); it != analytics.events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

int GameFixture::CountEvents(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics.events) n += e.name == name;
    return n;
}

std::string GameFixture::LastProperty(const std::string& name) const {
    for (auto it = analytics.properties.rbegin(); it != analytics.properties.rend(); ++it)
        if (it->first == name) return it->second;
    return "<unset>";
}

std::string ParamString(const RecordingAnalytics::Event& e, const std::string& key) {
    for (auto& p : e.params) {
        if (p.key != key) continue;
        return std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return "<none>";
                else if constexpr (std::is_same_v<T, std::string>)
                    return v;
                else
                    return std::to_string(v);
            },
            p.value);
    }
    return "<missing>";
}

}  // namespace testing_support
