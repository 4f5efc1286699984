/*
 * Exercises the skin catalogue from its asset files to the drawn icon. Most tests start the game
 * scene, take the controller singleton and then look at three places that must agree: the
 * controller's current skin, the character records and the values stored through GameData. Others
 * cover the parsing of a single asset, the fade to grey and the colours of the icons on a rendered
 * sheet. The level, the stored records and the screen name are static state, so tests set what
 * they need before asking whether a skin is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/SoundRecorder.h"
#include "engine/core/Resources.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CharacterAsset.h"
#include "game/common/CharacterData.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/controllers/SkinController.h"
#include "game/gameplay/common/GraySkin.h"
#include "game/prefabs/ui/UiKit.h"
#include "kit/events/EventDispatcher.h"
#include "support/GameFixture.h"

namespace {

using game::CharacterKey;
using game::GameData;
using game::SkinController;

class Skins : public testing_support::GameFixture {
  protected:
    // GameScreen::Name is static and outlives the fixture, and tests here leave it at GamePlay or
    // change it by hand, so it is put back to Loading for the next test.
    void TearDown() override {
        GameFixture::TearDown();
        game::GameScreen::Name = game::ScreenName::Loading;
    }
    // The scene has to be started before the singleton is fetched, so tests go through here
    // instead of calling Instance first.
    SkinController* Start() {
        StartGameScene();
        return SkinController::Instance();
    }
    testing_support::SoundRecorder recorder;
    // A reference into the recorder, so a test sees newly played sounds without fetching the list
    // again.
    std::vector<std::string>& sounds = recorder.played;
};

// Walks the catalogue with next holding the first level not yet covered. A skin that ends at level
// 2 makes next 3, so the following one may start at 3, or at 2 if the two share that level.
// Spider2099 with 2..5 takes the second choice and moves next on to 6. Any gap or wider overlap
// fails.
TEST_F(Skins, CatalogueAssetsCoverLevelsOneToSixtyTouchingOnlyAtTheirEnds) {
    SkinController* s = Start();
    ASSERT_EQ(s->loadPath.size(), 17u);
    EXPECT_EQ(s->loadPath[1].first, CharacterKey::Spider2099) << "catalogue order, not numeric order";
    EXPECT_EQ(s->loadPath[3].second, "Skins/SpiderGirl");
    int next = 1, videoSkins = 0, epic = 0;
    for (auto& [key, path] : s->loadPath) {
        const game::CharacterAsset* a = s->GetCharacterData(key)->asset;
        // Asserted, not just expected, because the lines below dereference the asset.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->characterKey, key) << path;
        EXPECT_LT(a->levelToUnlock, game::CharacterAsset::LOCKED_LEVEL) << path << " did not load";
        EXPECT_TRUE(a->levelToShow == next || a->levelToShow == next - 1) << path;
        EXPECT_LE(a->levelToShow, a->levelToUnlock);
        next = a->levelToUnlock + 1;
        // The comparison adds 1 or 0, so this counts skins that need videos, not the videos
        // themselves.
        videoSkins += a->totalAdsToUnlock > 0;
        epic += a->rarity == game::Rarity::Epic;
        EXPECT_FALSE(a->icon.empty());
        EXPECT_FALSE(a->heroTemplate.empty());
    }
    // One past the last covered level, so the catalogue ends exactly at 60.
    EXPECT_EQ(next, 61);
    EXPECT_GT(videoSkins, 3);
    EXPECT_GT(epic, 2);
}

TEST_F(Skins, UnlockedByLevelOnlyOnceTheLastLevelIsDoneAndEnoughVideosCounted) {
    SkinController* s = Start();
    game::CharacterData* byLevel = s->GetCharacterData(CharacterKey::Spider2099);  // 2..5, no video
    game::CharacterData* byVideo = s->GetCharacterData(CharacterKey::SpiderGirl);  // 8..11, 2 videos
    // These pin the asset values that the levels and counts below are built on, so a changed asset
    // stops the test here with a clear cause.
    ASSERT_EQ(byLevel->asset->levelToUnlock, 5);
    ASSERT_EQ(byVideo->asset->totalAdsToUnlock, 2);
    // Reaching levelToUnlock is not enough: at level 5 that level is still being played, and only
    // level 6 shows it was finished.
    GameData::SetLevel(5);
    EXPECT_FALSE(byLevel->IsUnlocked());
    GameData::SetLevel(6);
    EXPECT_TRUE(byLevel->IsUnlocked());
    // Far beyond SpiderGirl's last level of 11, so the video count alone decides the next two
    // checks.
    GameData::SetLevel(30);
    byVideo->countAdsWatched = 1;
    EXPECT_FALSE(byVideo->IsUnlocked()) << "level progress alone is not enough";
    byVideo->countAdsWatched = 2;
    EXPECT_TRUE(byVideo->IsUnlocked());
}

TEST_F(Skins, UnlockMakesCurrentSavesAndSoundsOnlyInTheGameScene) {
    SkinController* s = Start();
    ASSERT_EQ(game::GameScreen::Name, game::ScreenName::GamePlay);
    GameData::SetLevel(1);
    // The result tells whether the skin was unlocked already, so false here means that this call
    // did the unlocking.
    EXPECT_FALSE(s->UnlockCharacter(CharacterKey::Batman));
    EXPECT_EQ(GameData::CurrentCharacter(), "Batman");
    EXPECT_NE(GameData::JsonCharacterDatas().find("\"Batman\":{\"unlocked\":true"), std::string::npos);
    EXPECT_EQ(sounds, std::vector<std::string>{"unlock_skin"});

    EXPECT_TRUE(s->UnlockCharacter(CharacterKey::Batman)) << "already unlocked";
    EXPECT_EQ(sounds.size(), 1u) << "and no sound for it";

    // With the sounds gone, unlocking must still work and simply stay silent.
    engine::AudioManager::Clear();
    EXPECT_FALSE(s->UnlockCharacter(CharacterKey::Matrix));
    EXPECT_EQ(sounds.size(), 1u) << "sounds not loaded";
    // The sounds have to be back before the next check, or its silence would come from the missing
    // sounds and not from the loading screen.
    recorder.Reload();

    game::GameScreen::Name = game::ScreenName::Loading;
    EXPECT_FALSE(s->UnlockCharacter(CharacterKey::Panda));
    EXPECT_EQ(sounds.size(), 1u) << "silent on the loading screen";
    EXPECT_EQ(s->GetCurrentCharacter(), s->GetCharacterData(CharacterKey::Panda));
}

// A component because RegisterListener is given an object together with one of its member
// functions; it only counts how often the event arrives.
struct ChangeListener : engine::Component {
    int heard = 0;
    void OnChange(const kit::EventParam&) { ++heard; }
};

TEST_F(Skins, ChangeCharacterPostsAndStoresTheName) {
    SkinController* s = Start();
    auto* l = engine::GameObject::Create("L")->AddComponent<ChangeListener>();
    kit::EventDispatcherExtension::RegisterListener(l, kit::EventID::ChangeCharacter,
                                                    &ChangeListener::OnChange);
    s->ChangeCurrentCharacter(CharacterKey::Megaman);
    EXPECT_EQ(l->heard, 1);
    EXPECT_EQ(GameData::CurrentCharacter(), "Megaman");
    EXPECT_STREQ(SkinController::CurrentSkinName(), "Megaman");
    // Changes the current skin by the other route; the count staying at 1 shows that listeners are
    // told only by ChangeCurrentCharacter.
    s->UnlockCharacter(CharacterKey::BasicSpider);
    EXPECT_EQ(l->heard, 1) << "unlocking changes the skin without posting";
}

// Both ends of a range belong to the skin, and the first match in the catalogue wins. SpiderGirl
// covers 8..11, yet level 8 gives SpiderNoir, which comes earlier and ends there; SpiderGirl is
// first returned at 9. Levels 0 and 61 lie outside the catalogue and give null.
TEST_F(Skins, OpenAtLevelFollowsCatalogueOrderAndSharedEndsGoToTheEarlierSkin) {
    SkinController* s = Start();
    std::vector<std::string> logs;
    // The message arrives as a view, so the sink stores its own string copy.
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    struct Case {
        int level;
        const char* key;  // nullptr: none
    } cases[] = {{1, "BasicSpider"}, {2, "BasicSpider"}, {3, "Spider2099"}, {5, "Spider2099"},
                 {6, "SpiderNoir"},  {8, "SpiderNoir"},  {9, "SpiderGirl"}, {60, "Megaman"},
                 {0, nullptr},       {61, nullptr}};
    for (const Case& c : cases) {
        game::CharacterData* r = s->GetCharacterOpenAtLevel(c.level);
        if (!c.key) {
            EXPECT_EQ(r, nullptr) << c.level;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.level;
        EXPECT_STREQ(game::CharacterKeyName(r->asset->characterKey), c.key) << c.level;
    }
    engine::Log::RemoveSink(sink);
    ASSERT_FALSE(logs.empty());
    // The first line logged belongs to the first row, level 1.
    EXPECT_EQ(logs.front(), "suit: BasicSpider - level: 1");
}

// Starts from stored data instead of a fresh state: a current skin name that matches no key, and a
// record for Matrix alone.
class StoredSkins : public Skins {
  protected:
    void Seed() override {
        GameData::SetCurrentCharacter(seedName);
        GameData::SetJsonCharacterDatas(R"({"Matrix":{"unlocked":false,"countAdsWatched":2}})");
    }
    std::string seedName = "NotASkin";
};

TEST_F(StoredSkins, RecordsAreSharedWithTheStoreAndUnknownCurrentFallsBack) {
    SkinController* s = Start();
    EXPECT_EQ(s->currentCharacter, CharacterKey::BasicSpider);
    EXPECT_EQ(GameData::CurrentCharacter(), "NotASkin") << "the stored value is not rewritten";
    game::CharacterData* matrix = s->GetCharacterData(CharacterKey::Matrix);
    EXPECT_EQ(matrix->countAdsWatched, 2);
    // The same address, not merely equal contents: the controller and the store share one record,
    // so a change through either is seen by both.
    EXPECT_EQ(matrix, GameData::CharacterDatas().Find(CharacterKey::Matrix));
    // Many new records later the first is still the same object.
    for (auto& [key, path] : s->loadPath) s->GetCharacterData(key);
    EXPECT_EQ(matrix, s->GetCharacterData(CharacterKey::Matrix));
    matrix->countAdsWatched = 3;
    // Writing to the record changes memory only; the JSON text is brought up to date by this call.
    GameData::SaveCharacterDatas();
    EXPECT_NE(GameData::JsonCharacterDatas().find("\"Matrix\":{\"unlocked\":false,\"countAdsWatched\":3}"),
              std::string::npos);
}

// Each row expects one exact message that names the field at fault. The last row has acceptable
// single values and fails only when 9 is compared with 3.
TEST(SkinAssetFile, BadFieldsAreNamed) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"name":"x","characterKey":"Nope","rarity":"Common"})",
         "\"characterKey\" is not a skin key: Nope"},
        {R"({"name":"x","characterKey":"Panda","rarity":"Legend"})",
         "\"rarity\" must be Common, Rare or Epic"},
        {R"({"name":"x","characterKey":"Panda","rarity":"Rare","levelToShow":-1})",
         "\"levelToShow\" must be a whole number >= 0"},
        {R"({"name":"x","characterKey":"Panda","rarity":"Rare","levelToShow":9,"levelToUnlock":3,
             "totalAdsToUnlock":0,"totalMoneyToUnlock":0})",
         "\"levelToShow\" is after \"levelToUnlock\""},
    };
    for (const Case& c : cases) {
        game::CharacterAsset a;
        std::string error;
        EXPECT_FALSE(game::CharacterAsset::FromJson(c.json, a, error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Skins, GreyOutRunsOverPhysicsStepsOnTheSharedMaterial) {
    Start();
    auto* body = engine::GameObject::Create("Enemy");
    auto* part = engine::GameObject::Create("Torso", body->transform())->AddComponent<engine::BoxRenderer>();
    part->color = {1, 0, 0, 1};
    auto* gray = body->AddComponent<game::GraySkin>();
    // The test keeps its own handle to the material so that it can read the amount while GraySkin
    // drives it.
    auto material = std::make_shared<game::GrayMaterial>();
    gray->grayMaterial = material;
    gray->SetGrayMaterial();
    Seconds(0.5);
    const float half = material->GetFloat(game::GrayMaterial::GRAY_SCALE_AMOUNT);
    // The amount rises by about 1 per second; the tolerance leaves room for whole physics steps
    // not landing exactly on half a second.
    EXPECT_NEAR(half, 0.5f, 0.06f);
    EXPECT_GT(part->color.r, part->color.g) << "part way grey";
    Seconds(0.6);
    // After 1.1 seconds in all the amount must have stopped at exactly 1 and not run on to 1.1.
    EXPECT_EQ(material->GetFloat(game::GrayMaterial::GRAY_SCALE_AMOUNT), 1);
    EXPECT_NEAR(part->color.r, part->color.g, 1e-5);
    // Only the colour channels turn grey; the alpha of 0.5 passes through unchanged.
    EXPECT_EQ(game::GraySkin::Gray({1, 0, 0, 0.5f}, 1).a, 0.5f);
}

// A sheet of every skin's icon at 540×960, kept in WEBLINE_SHOTS_DIR when it is set.
TEST_F(Skins, IconsAreDrawnInEachSkinsColours) {
    SkinController* s = Start();
    engine::OffscreenRenderBackend backend(540, 960);
    engine::RenderSystem render(backend);
    rt->runtime.AddSystem(&render);
    auto* canvas = engine::GameObject::Create("Sheet")->AddComponent<engine::Canvas>();
    // A high order, to draw the sheet over the canvases the game scene has put up.
    canvas->SetSortingOrder(1000);
    int i = 0;
    std::vector<std::pair<engine::RectTransform*, engine::Color>> icons;
    for (auto& [key, path] : s->loadPath) {
        const game::CharacterAsset& a = *s->GetCharacterData(key)->asset;
        // Four icons to a row, 240 apart across and 300 down. Icon 5 falls in column 1 of row 1,
        // at (-120, 460).
        engine::Vec2 pos{-360.0f + 240.0f * static_cast<float>(i % 4),
                         760.0f - 300.0f * static_cast<float>(i / 4)};
        icons.emplace_back(game::UiKit::SkinIcon(canvas->transform(), a, pos, 200), a.look.body);
        ++i;
    }
    // An empty variable counts as unset, and the sheet then goes to the test's own directory.
    const char* env = std::getenv("WEBLINE_SHOTS_DIR");
    const std::string out = (env && *env ? std::string(env) : dir.path()) + "/SkinIcons.png";
    // The request only takes effect when a frame is drawn, so the frame must come before the count
    // and the pixels are read.
    render.RequestScreenshot(out);
    Frames(1);
    EXPECT_EQ(render.screenshotsSaved, 1);
    for (auto& [rt_, body] : icons) {
        // The centre is measured upwards from the bottom while pixel rows count down from the top,
        // hence 960 - y below. A centre at y 480 is sampled at row 488, eight pixels lower, and 38
        // to the right.
        engine::Vec2 c = rt_->GetScreenCenter();
        // Off to the side of the eyes and clear of every pattern, the body colour shows.
        auto px = backend.GetPixel(static_cast<int>(c.x) + 38, 960 - static_cast<int>(c.y) + 8);
        EXPECT_NEAR(px.r, body.r * 255, 40) << rt_->name();
        EXPECT_NEAR(px.g, body.g * 255, 40) << rt_->name();
    }
    // The render system is a local object, so it has to leave the runtime before this function
    // ends.
    rt->runtime.RemoveSystem(&render);
}

}  // namespace
