/*
 * Checks enemy and boss figures by comparing rendered pictures. A weapon is proved visible by
 * shooting the same pose with and without its renderers, greying by counting coloured pixels
 * before and after SetGrayMaterial, and the goblin's aim by how far its hand moves towards a
 * target. The drawing cost is checked against a primitive budget on the way, and the close shots
 * are saved as a contact sheet.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ArtStage.h"
#include "engine/anim/AimIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/enemy/normal/EnemyGraySkin.h"
#include "game/gameplay/miniboss/Goblin.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/hero/FigureArt.h"

using art_test::ArtStage;
using art_test::Picture;
using engine::GameObject;
using engine::Vec3;
using game::EnemyTemplates;

namespace {

// Walks b by the size of a, so both pictures must have the same dimensions.
int Differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] == b.px[i] ? 0 : 1;
    return n;
}

// Switches only the drawing. The object stays active, so nothing else about the figure changes
// between two shots.
void ShowRenderers(GameObject* go, bool on) {
    std::vector<engine::Renderer*> rs;
    go->GetComponentsInChildren(rs, true);
    for (auto* r : rs) r->SetEnabled(on);
}

class EnemyArt : public ArtStage {
  protected:
    GameObject* Enemy(const char* kind) {
        GameObject* go = EnemyTemplates::Build(kind, nullptr, nullptr);
        rt->Frames(10);  // into the idle pose
        return go;
    }
};

// Which object carries each kind's weapon.
struct WeaponCase {
    const char* kind;
    const char* weapon;
};
// GUN_SWORD is checked by its "Gun" object, the same name that the GUN kind uses.
const WeaponCase WEAPONS[] = {{EnemyTemplates::SWORD, "Sword"},   {EnemyTemplates::AXE, "Axe"},
                              {EnemyTemplates::SHIELD, "Shield"}, {EnemyTemplates::GUN, "Gun"},
                              {EnemyTemplates::GUN_SWORD, "Gun"}, {EnemyTemplates::BOMB, "Bomb"}};

TEST_F(EnemyArt, EveryKindShowsItsWeaponAtPhoneSizeAndTheSheetsAreWritten) {
    std::vector<Picture> close;
    for (const WeaponCase& c : WEAPONS) {
        GameObject* go = Enemy(c.kind);
        const Vec3 at = go->transform()->position() + Vec3{0.15f, 1.0f, 0};
        engine::Transform* weapon = game::FigureArt::FindDeep(go->transform(), c.weapon);
        ASSERT_NE(weapon, nullptr) << c.kind;
        const Picture with = Shoot(at, PHONE_WORLD_WIDTH, 120, 120);
        // lastPrimitives belongs to the latest Shoot, so it is read before the close shot
        // overwrites it.
        EXPECT_LE(lastPrimitives, 48) << c.kind << " costs too much to draw";
        close.push_back(Shoot(at, 4.2f, 240, 300));
        ShowRenderers(weapon->gameObject(), false);
        // No game frame runs between the two shots, so the pose is the same and the differing
        // pixels come from the weapon.
        const Picture without = Shoot(at, PHONE_WORLD_WIDTH, 120, 120);
        // A weapon a player can read covers a good few pixels of its own, not hidden by the body.
        EXPECT_GT(Differing(with, without), 40) << c.kind << ": its " << c.weapon << " hardly shows";
        ShowRenderers(weapon->gameObject(), true);
        go->SetActive(false);
    }
    for (const char* boss :
         {game::BossTemplates::GOBLIN, game::BossTemplates::VENOM, game::BossTemplates::DOCTER}) {
        GameObject* go = engine::Resources::Instantiate(boss);
        ASSERT_NE(go, nullptr) << boss;
        rt->Frames(10);
        close.push_back(Shoot(go->transform()->position() + Vec3{0, 1.35f, 0}, 5.6f, 240, 300));
        EXPECT_LE(lastPrimitives, 64) << boss << " costs too much to draw";
        go->SetActive(false);
    }
    // Six enemies and three bosses make nine pictures, so the last cell of the second row stays
    // empty.
    ASSERT_TRUE(Save(Sheet(close, 5), "enemies_bosses.png"));
}

TEST_F(EnemyArt, AGreyedDeadEnemyKeepsNoColour) {
    // A grey with equal channels is not counted as coloured, so the count comes from the figure
    // alone.
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    GameObject* go = Enemy(EnemyTemplates::GUN_SWORD);
    const Vec3 at = go->transform()->position() + Vec3{0.2f, 0.95f, 0};
    auto saturated = [](const Picture& p) {
        int n = 0;
        // A pixel counts as coloured when its channels spread by more than 10: (120, 115, 112)
        // spreads by 8 and passes for grey, (120, 100, 90) spreads by 30 and does not.
        for (const auto& c : p.px) n += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 10 ? 1 : 0;
        return n;
    };
    ASSERT_GT(saturated(Shoot(at, 3.2f, 240, 300)), 500);  // alive it is in colour
    go->GetComponent<game::EnemyGraySkin>()->SetGrayMaterial();
    // The second picture waits 1.3 s, so a gradual change has time to finish.
    rt->Seconds(1.3);
    const Picture dead = Shoot(at, 3.2f, 240, 300);
    EXPECT_EQ(saturated(dead), 0);
    Save(dead, "enemy_greyed.png");
}

TEST_F(EnemyArt, AKilledBossGreysOutToo) {
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    for (const char* name : {game::BossTemplates::GOBLIN, game::BossTemplates::VENOM, game::BossTemplates::DOCTER}) {
        SCOPED_TRACE(name);
        GameObject* go = engine::Resources::Instantiate(name);
        rt->Frames(10);
        const Vec3 at = go->transform()->position() + Vec3{0, 1.5f, 0};
        auto saturated = [](const Picture& p) {
            int n = 0;
            for (const auto& c : p.px) n += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 10 ? 1 : 0;
            return n;
        };
        ASSERT_GT(saturated(Shoot(at, 5, 240, 300)), 500);
        // What the death sequence calls (the boss sleeps here: no level has started play).
        auto* boss = go->GetComponent<game::BaseEnemy>();
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(boss->graySkin.Get());
        boss->graySkin.Get()->SetGrayMaterial();
        rt->Seconds(1.3);
        EXPECT_EQ(saturated(Shoot(at, 5, 240, 300)), 0);
        // The boss is removed, and a frame run, before the next one is created, so that two bosses
        // never share a picture.
        engine::Destroy(go);
        rt->Frames(1);
    }
}

TEST_F(EnemyArt, TheGoblinsAimTurnsItsArmTowardsTheTarget) {
    GameObject* go = engine::Resources::Instantiate(game::BossTemplates::GOBLIN);
    ASSERT_NE(go, nullptr);
    auto* goblin = go->GetComponent<game::Goblin>();
    engine::AimIK* ik = goblin->animIK.Get();
    ASSERT_NE(ik, nullptr);
    // The hand is measured at the transform of parentBomb.
    engine::Transform* hand = goblin->parentBomb->transform();
    rt->Frames(3);
    const Vec3 rest = hand->position();
    GameObject* target = GameObject::Create("Target");
    // The target is 0.3 to the side and 4 above the resting hand, about 4.01 away, so the aimed
    // hand must come within about 3.71 of it.
    target->transform()->SetPosition(rest + Vec3{0.3f, 4, 0});
    ik->SetTarget(target->transform());
    ik->weight = 1;
    rt->Frames(3);
    const Vec3 aimed = hand->position();
    const Vec3 goal = target->transform()->position();
    EXPECT_LT((goal - aimed).Magnitude(), (goal - rest).Magnitude() - 0.3f);
    EXPECT_GT(aimed.y, rest.y + 0.3f);  // the arm rose towards a target above
}

}  // namespace
