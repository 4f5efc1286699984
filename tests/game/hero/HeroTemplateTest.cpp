#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/common/CharacterKey.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "support/TempDir.h"

namespace hero_test {
namespace {

using engine::Vec3;
using game::Corner;
using game::PlaneDirection;

TEST_F(HeroTest, EverySkinNameMakesAHeroWithTheAuthoredValues) {
    game::HeroTemplate::Register();
    for (int i = 0; i <= static_cast<int>(game::CharacterKey::Megaman); ++i)
        EXPECT_TRUE(engine::Resources::Exists(std::string("Skins/") +
                                              game::CharacterKeyName(static_cast<game::CharacterKey>(i))));
    engine::GameObject* go = engine::Resources::Instantiate("Skins/SpiderGirl");
    ASSERT_NE(go, nullptr);
    auto* p = go->GetComponent<game::PlayerController>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(game::PlayerController::Instance(), p);
    EXPECT_EQ(p->pullSpeed, 50);
    EXPECT_EQ(p->currentPlaneDirection, PlaneDirection::Up);
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Up)], (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Left)], (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(p->_playerConfigure.Get(Corner::BottomRight, PlaneDirection::Up), (Vec3{-0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(p->distanceToReboundAnimation[game::Index(PlaneDirection::Down)], 2);
    ASSERT_NE(p->grapplingGun->grappleRope, nullptr);
    EXPECT_EQ(p->grapplingGun->grappleRope->percision, 100);
    EXPECT_NE(p->grapplingGun->layerNotPlane & (1 << 9), 0);  // enemies are not landing surfaces
    EXPECT_EQ(p->grapplingGun->layerNotCheck & (1 << 9), 0);  // but they are aim targets
    for (auto* t : {p->gunPointLeft, p->gunPointRight, p->directionArrow, p->bodyCenter})
        EXPECT_NE(t, nullptr);
    EXPECT_FALSE(p->directionArrow->gameObject()->activeSelf());
}

TEST_F(HeroTest, BadSettingsAreNamedAndDefaultsApply) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("settings"));
    testing_support::WriteFile(dir.File("settings/hero.json"),
                               R"({"version":1,"controller":{"pullSpeed":"fast","offSetBody":{"Up":[0,1]}},)"
                               R"("playerConfigure":{"TopRight":{}}})");
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
    const std::string root = engine::Resources::ContentPath("");
    engine::Resources::SetContentRoot(dir.path());
    game::HeroTemplate::ResetCache();
    engine::GameObject* go = game::HeroTemplate::Build(nullptr);
    engine::Resources::SetContentRoot(root.substr(0, root.size() - 1));
    game::HeroTemplate::ResetCache();
    engine::Log::RemoveSink(sink);

    auto* p = go->GetComponent<game::PlayerController>();
    EXPECT_EQ(p->pullSpeed, 50);
    auto has = [&](const char* text) {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("settings/hero.json: controller.pullSpeed: wrong type"));
    EXPECT_TRUE(has("settings/hero.json: controller.offSetBody.Up: needs [x, y, z]"));
    EXPECT_TRUE(has("settings/hero.json: playerConfigure.TopLeft: missing"));
}

}  // namespace
}  // namespace hero_test
