/*
 * Builds a mini-boss by hand for the gtest suites and gives them ways to hit it without waiting
 * for real collisions. Make assembles the shared body, keeps its parts and the damage it takes in
 * `boss`, and leaves the kind's own fields and the activation to the derived fixtures. BuildHero
 * has to run first, because Make points the attack area at `hero`. Touch feeds a contact straight
 * to the boss, and FightToDeath repeats it, reading `boss.hits` to tell which touches did damage.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/common/LayerGame.h"
#include "game/common/Tag.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/EnemyAnimController.h"
#include "game/gameplay/miniboss/MiniBossFight.h"
#include "support/HeroFixture.h"

namespace bosses_test {

using testing_support::HeroStandIn;
using testing_support::Hit;

// What a boss's parts are called in the tests.
struct BossParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    // Child of `model`. The knock-back moves it apart from `root` for a while, so the two
    // positions can differ during a hit reaction.
    engine::GameObject* figure = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::Image* hpBar = nullptr;
    engine::Image* attackBar = nullptr;
    game::Detect* attackArea = nullptr;
    game::HealthController* health = nullptr;
    game::EnemyAnimController* anim = nullptr;
    // Filled by the listener that Make installs, oldest first; a boss instantiated from a template
    // leaves it empty.
    std::vector<Hit> hits;
};

class BossTest : public testing_support::HeroFixture {
  protected:
    BossParts boss;

    // An inactive boss body with model, figure, bars and an attack area of `areaRadius` all round;
    // the kind is added and wired by `Make`.
    template <typename T>
    T* Make(engine::Vec3 at, int maxHealth, float areaRadius, std::vector<engine::Vec3> pointsAt) {
        engine::GameObject* go = engine::GameObject::Create("Boss");
        go->tag = game::Tag::MiniBoss;
        go->layer = game::LayerGame::ENEMY_LAYER;
        // Inactive before any component is added, so the wiring is complete when the derived Build
        // activates the boss.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 2});
        boss.health = go->AddComponent<game::HealthController>();
        boss.health->SetMaxHealth(maxHealth, maxHealth);
        boss.health->OnTakeDamage.AddListener(boss.health, 
            [this](engine::Vec3 p, engine::Vec3 f, int h, std::string_view c) {
                // The cause arrives as a string_view, so it is copied into a std::string that can
                // outlive the call.
                boss.hits.push_back({p, f, h, std::string(c), engine::Time::time()});
            });
        boss.anim = go->AddComponent<game::EnemyAnimController>();
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimationLibrary::Controller("miniboss"));
        boss.anim->animator = animator;
        boss.model = engine::GameObject::Create("Model", go->transform());
        boss.figure = engine::GameObject::Create("Figure", boss.model->transform());
        boss.canvas = engine::GameObject::Create("Canvas", go->transform());
        boss.hpBar =
            engine::GameObject::Create("Hp", boss.canvas->transform())->AddComponent<engine::Image>();
        boss.attackBar =
            engine::GameObject::Create("Attack", boss.canvas->transform())->AddComponent<engine::Image>();
        boss.attackBar->SetFillAmount(0);
        boss.attackArea =
            engine::GameObject::Create("AttackArea", go->transform())->AddComponent<game::Detect>();
        boss.attackArea->visionRadius = areaRadius;
        boss.attackArea->visionAngle = 360;
        boss.attackArea->heightTarget = 0;
        boss.attackArea->target = hero;
        boss.root = go;

        T* b = go->AddComponent<T>();
        b->healthController = boss.health;
        b->animController = boss.anim;
        b->collider = box;
        b->boxCollider = box;
        b->rigidbody = rb;
        b->model = boss.model;
        b->canvas = boss.canvas;
        b->hpBar = boss.hpBar;
        b->attackBar = boss.attackBar;
        b->attackArea = boss.attackArea;
        for (engine::Vec3 p : pointsAt) {
            // Created without a parent, so a point keeps its place in the world while the boss
            // travels to it.
            engine::GameObject* point = engine::GameObject::Create("Point");
            point->transform()->SetPosition(p);
            b->points.push_back(point);
        }
        return b;
    }

    static engine::GameObject* Wall(engine::Vec2 centre, engine::Vec2 size) {
        engine::GameObject* g = engine::GameObject::Create("Wall");
        g->tag = game::Tag::Ground;
        g->transform()->SetPosition({centre.x, centre.y, 0});
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        // Hands the new position to the physics side now, so a sweep in the same frame, such as
        // KnockBackDistance right after Wall, already meets the box.
        engine::Physics::SyncTransforms();
        return g;
    }

    // The flying hero (or a dumbbell) touching the boss, as the contact notice reports it.
    static void Touch(game::MiniBossFight* b, engine::GameObject* other, engine::Vec2 point) {
        engine::Collision c;
        c.gameObject = other;
        c.contactCount = 1;
        c.contacts[0].point = point;
        b->OnCollisionEnter(c);
    }

    // The flying hero strikes the boss until it dies, waiting out each hit reaction; returns the
    // number of touches that landed.
    int FightToDeath(game::MiniBossFight* b, int maxTouches) {
        int landed = 0;
        for (int i = 0; i < maxTouches && !b->isDied; ++i) {
            // Gives the last reaction up to 600 frames to end; the cap keeps a boss stuck in
            // `isHit` from hanging the test.
            for (int f = 0; f < 600 && b->isHit; ++f) Frames(1);
            // Aims at the figure rather than the root, since a knock-back can part them. The hero
            // stands 0.8 to its left and the contact lies 0.5 to its left.
            const engine::Vec3 p = boss.figure->transform()->position();
            PlaceHero({p.x - 0.8f, p.y, 0});
            heroState->move = true;
            const size_t before = boss.hits.size();
            Touch(b, hero, {p.x - 0.5f, p.y});
            // Adds 1 when the touch caused damage and 0 when it was ignored. With 30 health and 10
            // a touch, the loop ends after three landed touches.
            landed += boss.hits.size() > before;
            Frames(2);
        }
        return landed;
    }
};

}  // namespace bosses_test
