/*
 * Replaces ads, notices and sounds with recorders that write to one shared AdScript, which tests
 * read and steer through Ads(). SetUp clears that record and installs the hooks, Seed registers
 * the level templates and stores the starting progress, and TearDown takes the recorders for
 * events, sounds and notices out again. Tests then press elements by path, post events on the
 * game's bus, and read back what is shown. A scripted ad finishes inside its own Show call, so its
 * effects need no waiting for a video.
 */
#include "ScreenFlowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPopups.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/prefabs/screens/ScreenAds.h"
#include "game/ui/BaseBox.h"
#include "game/ui/UiSound.h"
#include "game/ui/popup/PopupWin.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace screens_test {

namespace {

// The hooks are plain functions with no object of their own, so they share this record. A test
// sees its own entries because SetUp replaces the contents.
AdScript g_ads;

// Has no behaviour: it fills the enemy list, and deaths come from posted events.
struct EnemyStandIn : engine::Component {};

// A rewarded video that ends at once with the scripted outcome.
class ScriptedRewarded : public sdk::BaseShowRewardedController {
  public:
    void Show() override {
        // Noted before the outcome is reported, so a skipped video shows up in the record as well.
        g_ads.rewardedShows.push_back(placement_);
        InvokenOnRewardedAdsClosed(g_ads.nextRewarded);
    }

  protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override {}
};

// An interstitial that is shown and finishes at once.
class ScriptedInterstitial : public game::ShowInterstitialController {
  public:
    void Show() override {
        ++g_ads.interstitialShows;
        // Whatever waits for the ad runs inside this call.
        onFinished.Invoke();
    }
};

class RecordingNotices : public game::AdPopups {
  public:
    void ShowNoInternet() override { g_ads.notices.push_back("no internet"); }
    void ShowText(const std::string& text) override { g_ads.notices.push_back(text); }
};
// Lives as long as the program, since SetUp hands out its address.
RecordingNotices g_notices;

sdk::BaseShowRewardedController* MakeRewarded(engine::GameObject* go) {
    return go->AddComponent<ScriptedRewarded>();
}
game::ShowInterstitialController* MakeInterstitial(engine::GameObject* go) {
    return go->AddComponent<ScriptedInterstitial>();
}
// Stores its own copy of the name, so the caller's pointer need not last.
void RecordSound(const char* name) {
    g_ads.sounds.emplace_back(name);
}
// Keeps the id and drops the parameter, so the record cannot tell a "Sword" death from a "Gun"
// death.
void RecordPost(kit::EventID id, const kit::EventParam&) {
    g_ads.posts.push_back(id);
}

// Registers a builder under each template name, "Levels/Level1" to "Levels/Level60" and
// "LevelsTutorial/Level1" to "LevelsTutorial/Level3". The enemy count is fixed at this moment, so
// a test has to set `enemies` before Seed runs.
void RegisterLevels(int enemies) {
    auto reg = [](const std::string& prefix, int count, int perLevel) {
        for (int i = 1; i <= count; ++i) {
            std::string name = prefix + std::to_string(i);
            // Captured by value: the builder runs later, when this loop's string is gone.
            engine::Resources::Register(name, [name, perLevel](engine::Transform* parent) {
                auto* root = engine::GameObject::Create(name, parent);
                auto* data = root->AddComponent<game::LevelData>();
                for (int k = 0; k < perLevel; ++k)
                    data->enemies.push_back(
                        engine::GameObject::Create("enemy", root->transform())->AddComponent<EnemyStandIn>());
                return root;
            });
        }
    };
    reg("Levels/Level", 60, enemies);
    reg("LevelsTutorial/Level", 3, 1);
}

}  // namespace

AdScript& Ads() {
    return g_ads;
}

void ScreenFlow::SetUp() {
    GameFixture::SetUp();
    g_ads = AdScript{};
    game::ScreenAds::SetMakers(&MakeRewarded, &MakeInterstitial);
    game::AdPopups::SetCurrent(&g_notices);
    game::UiSound::Install(&RecordSound, nullptr);
    kit::EventDispatcher::SetPostObserver(&RecordPost);
}

void ScreenFlow::TearDown() {
    // The hooks come out before the base class tears down, so what is posted or played during that
    // is not recorded.
    kit::EventDispatcher::SetPostObserver(nullptr);
    game::UiSound::Install(nullptr, nullptr);
    game::AdPopups::SetCurrent(nullptr);
    GameFixture::TearDown();
}

void ScreenFlow::Seed() {
    RegisterLevels(enemies);
    game::GameData::SetLevel(level);
    game::GameData::SetCountTutorialFinish(tutorialsDone);
    game::GameData::SetMoney(money);
}

void ScreenFlow::Tap(const std::string& path) {
    Seconds(0.3);
    const auto r = engine::UiPath::Tap(path);
    // A failed ASSERT leaves this function but not the test that called it, so later checks still
    // run and may fail as a result.
    ASSERT_EQ(r, engine::UiPath::TapResult::Ok) << path << ": " << engine::UiPath::Describe(r);
    // Gives the press two frames to take effect before the caller looks at the result.
    Frames(2);
}

void ScreenFlow::TapObject(engine::GameObject* go) {
    Seconds(0.3);
    const auto r = engine::UiPath::Tap(go);
    ASSERT_EQ(r, engine::UiPath::TapResult::Ok) << go->name << ": " << engine::UiPath::Describe(r);
    Frames(2);
}

void ScreenFlow::Post(kit::EventID id, kit::EventParam p) {
    kit::EventDispatcherExtension::PostEvent(this, id, p);
}

void ScreenFlow::KillAll() {
    // Read once before the first post, so nothing a death sets off can change how many are sent.
    const int n = G().GetGamePlayData().totalEnemies;
    for (int i = 0; i < n; ++i) Post(kit::EventID::EnemyDead);
}

// Counts since SetUp. Where starting the scene may post the same event, tests take a count first
// and compare with it.
int ScreenFlow::Posted(kit::EventID id) const {
    int n = 0;
    for (auto e : g_ads.posts) n += e == id;
    return n;
}

// An element that does not exist counts as not up, and so does one whose parent is hidden.
bool ScreenFlow::Up(const char* screen) const {
    engine::GameObject* go = engine::UiPath::Find(screen);
    return go && go->activeInHierarchy();
}

std::string ScreenFlow::Notice() const {
    engine::GameObject* go = engine::UiPath::Find("PopupText");
    if (!go || !go->activeInHierarchy()) return "<no notice>";
    return TextOf("PopupText/Message");
}

std::string ScreenFlow::TextOf(const std::string& path) const {
    engine::GameObject* go = engine::UiPath::Find(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    // A missing label gives a text that names the path, so a failed comparison explains itself and
    // no null pointer is followed.
    return t ? t->text : "<no label at " + path + ">";
}

// Needs a running controller, so call it after the scene has started.
game::GameController& ScreenFlow::G() {
    return *game::GameController::Instance();
}

}  // namespace screens_test
