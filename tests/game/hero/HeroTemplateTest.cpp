/*
 * Checks the heroes that the template produces, first from the game's own settings and then from a
 * deliberately broken file. The first test registers the skins and creates one by its resource
 * name; the second builds a hero directly while the broken text is in force. Both then read the
 * controller and its parts, which shows which values come from settings and which are fallbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/TrailRenderer.h"
#include "game/common/CharacterKey.h"
#include "game/gameplay/player/GrappleRope.h"
#include "game/gameplay/player/GrapplingGun.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/hero/HeroFixture.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "support/ScopedSettings.h"

namespace hero_test {
namespace {

using engine::Vec3;
using game::Corner;
using game::PlaneDirection;

TEST_F(HeroTest, EverySkinNameMakesAHeroWithTheAuthoredValues) {
    // The skin names resolve once the template is registered, so this comes before the lookups.
    game::HeroTemplate::Register();
    // The loop ends at Megaman, inclusive; a key declared after it would not be covered.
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
    // An offset points away from the surface by half a unit. On the right wall, plane Left, that
    // puts the body at 10 - 0.5 = 9.5.
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Up)], (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Left)], (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(p->playerConfigure.Get(Corner::BottomRight, PlaneDirection::Up), (Vec3{-0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(p->distanceToReboundAnimation[game::Index(PlaneDirection::Down)], 2);
    ASSERT_NE(p->grapplingGun->grappleRope, nullptr);
    EXPECT_EQ(p->grapplingGun->grappleRope->percision, 100);
    // Both masks list what to leave out, so a set bit excludes a layer and a clear one keeps it.
    EXPECT_NE(p->grapplingGun->layerNotPlane & (1 << 9), 0);  // enemies are not landing surfaces
    EXPECT_EQ(p->grapplingGun->layerNotCheck & (1 << 9), 0);  // but they are aim targets
    for (auto* t : {p->gunPointLeft, p->gunPointRight, p->directionArrow, p->bodyCenter})
        EXPECT_NE(t, nullptr);
    EXPECT_FALSE(p->directionArrow->gameObject()->activeSelf());
}

TEST_F(HeroTest, BadSettingsAreNamedAndDefaultsApply) {
    engine::GameObject* go = nullptr;
    {
        // ResetCache goes along so that the template reads this text and not values kept from an
        // earlier build.
        testing_support::ScopedSettings scoped(
            "settings/hero.json",
            R"({"version":1,"controller":{"pullSpeed":"fast","offSetBody":{"Up":"high","Down":[0,-2]},)"
            R"("faceDirection":"Up","currentPlaneDirection":"Sideways"},)"
            R"("playerConfigure":{"TopRight":{}},"trail":{"color":"gold"},"rope":{"shape":[[0,0],[1]]}})",
            game::HeroTemplate::ResetCache);
        // Built inside the block, while the broken settings and the log capture are in force. The
        // hero outlives them and is examined afterwards.
        go = game::HeroTemplate::Build(nullptr);
        for (const char* field :
             {"controller.pullSpeed: expected an integer",
              "controller.offSetBody.Up: expected [x, y] or [x, y, z]",
              "controller.faceDirection: expected \"Left\" or \"Right\"",
              "controller.currentPlaneDirection: expected one of",
              "playerConfigure.TopLeft: expected an object", "trail.color: expected a colour",
              "rope.shape: expected a list of [t, value] pairs"})
            EXPECT_EQ(scoped.Count(scoped.Dir() + "/settings/hero.json: " + field), 1) << field;
        // The total equals the list above, so valid entries such as the two-number Down offset
        // must log nothing.
        EXPECT_EQ(scoped.logged.size(), 7u);
    }
    auto* p = go->GetComponent<game::PlayerController>();
    EXPECT_EQ(p->pullSpeed, 50);
    // The fallback is the code's zero vector, not the (0, 0.5, 0) found in the first test.
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Up)], (Vec3{}));
    // Written without z, a vector keeps the default's.
    EXPECT_EQ(p->offSetBody[game::Index(PlaneDirection::Down)], (Vec3{0, -2, 0}));
    // The clearance table is all or nothing.
    EXPECT_EQ(p->playerConfigure.Get(Corner::BottomRight, PlaneDirection::Up), (Vec3{}));
    EXPECT_EQ(p->faceDirection, game::Direction::Right);
    EXPECT_EQ(p->currentPlaneDirection, PlaneDirection::None);
    const auto* trail = go->GetComponent<engine::TrailRenderer>();
    EXPECT_EQ(trail->startColor, engine::ColorUtil::Rgb(0xFFD23C)) << "the code default, not white";
}

}  // namespace
}  // namespace hero_test
