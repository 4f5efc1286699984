/*
 * Draws each listed effect shortly after it starts, then the hero with its aim arrow, and counts
 * the pixels that differ from the background to show that they can be seen at phone size. Every
 * effect gets a wide shot for the check and a close one for the contact sheet, and is then
 * deactivated so that it stays out of later shots.
 */
#include <string>
#include <vector>

#include "ArtStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quat.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/prefabs/effects/EffectTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"

using art_test::ArtStage;
using art_test::Picture;
using engine::GameObject;
using engine::Vec3;
using game::EffectTemplates;

namespace {

// Takes the top-left pixel as the background, so the subject must not reach that corner.
int Covered(const Picture& p) {
    const engine::Rgba8 bg = p.At(0, 0);
    int n = 0;
    for (const auto& c : p.px) n += c == bg ? 0 : 1;
    return n;
}

class EffectArt : public ArtStage {};

// Every pooled effect a beat after it starts, then the hero's aim arrow and rope, side by side.
TEST_F(EffectArt, EveryEffectShowsMidBurstAndTheSheetIsWritten) {
    EffectTemplates::Register();
    std::vector<Picture> close;
    const char* effects[] = {
        EffectTemplates::Blood,     EffectTemplates::Bomb,         EffectTemplates::HitObject,
        EffectTemplates::Hit,       EffectTemplates::MoneySparkle, EffectTemplates::ShieldHit,
        EffectTemplates::SpiderWeb, EffectTemplates::VenomHit,     EffectTemplates::Coin};
    for (const char* name : effects) {
        GameObject* go = engine::Resources::Instantiate(name);
        ASSERT_NE(go, nullptr) << name;
        rt->Seconds(0.1);
        // Read after the 0.1 s, so the camera is centred on where the effect is now.
        const Vec3 at = go->transform()->position();
        const Picture phone = Shoot(at, PHONE_WORLD_WIDTH, 60, 60);
        // Seen at phone size at all: a burst of a few pixels would be lost in play.
        EXPECT_GT(Covered(phone), 25) << name;
        close.push_back(Shoot(at, 2.4f, 200, 200));
        go->SetActive(false);
    }
    GameObject* hero = game::HeroTemplate::Build(nullptr);
    rt->Frames(5);
    auto* player = hero->GetComponent<game::PlayerController>();
    player->directionArrow->gameObject()->SetActive(true);
    player->directionArrow->SetRotation(engine::Quat::Euler(0, 0, -35));  // as the aim turns it
    close.push_back(Shoot(hero->transform()->position() + Vec3{0.4f, 0.6f, 0}, 2.4f, 200, 200));
    EXPECT_GT(Covered(Shoot(hero->transform()->position() + Vec3{0.7f, 1.0f, 0}, PHONE_WORLD_WIDTH, 30, 30)),
              60)
        << "the aim arrow";
    // Nine effects and the hero fill two rows of five. Sheet takes its cell size from the first
    // picture, so all are 200×200.
    ASSERT_TRUE(Save(Sheet(close, 5), "effects.png"));
}

}  // namespace
