#include "support/GameFixture.h"

#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameScenes.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace testing_support {

void GameFixture::SetUp() {
    engine::PlayerPrefs::Open(dir.path());
    game::GameData::ResetCache();
    // The screens speak Chinese here, the language the assertions are written in, whatever the machine's locale.
    game::Strings::Reset();
    game::Strings::SetLanguage("zh", false);
    sdk::CloudServiceManager::Shutdown();
    sdk::CloudServiceManager::Instance().SetService(std::make_unique<RecordingAnalytics>(&analytics));
    sdk::CloudServiceManager::Instance().Initialize(false);
    engine::MainThread::Drain();
    game::GameAnalytics::Install();
    rt = std::make_unique<TestRuntime>();
    game::RegisterGame();
}

void GameFixture::TearDown() {
    rt.reset();
    engine::PlayerPrefs::Close();
    game::GameData::ResetCache();
    sdk::CloudServiceManager::Shutdown();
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
