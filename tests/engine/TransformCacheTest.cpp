/*
 * Checks that world position, rotation and scale remembered by a Transform never go stale. A
 * three-link Chain is read once to fill the remembered values, one edit is applied, and the tip's
 * values are compared with those of a newly built copy holding the same local values. ChainVersion
 * is checked alongside: it has to change with each of these edits and stay put when nothing in the
 * chain is written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// A three-link chain (root, mid, tip) with turns and scales, so composition is not trivial.
struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* tip;
    // Nothing here destroys the objects, so a test that builds several chains must destroy each
    // one itself.
    Chain() {
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid", root->transform());
        tip = GameObject::Create("Tip", mid->transform());
        root->transform()->SetLocalPosition({1, 2, 3});
        root->transform()->SetLocalEulerAngles({0, 30, 10});
        root->transform()->SetLocalScale({2, 1, 1});
        mid->transform()->SetLocalPosition({0.5f, -1, 0});
        mid->transform()->SetLocalEulerAngles({0, 0, 45});
        // Uneven scales combined with turns make the order of composition matter, so a wrong order
        // would show up in the tip's values.
        mid->transform()->SetLocalScale({1, 3, 1});
        tip->transform()->SetLocalPosition({0, 1, 0.25f});
        tip->transform()->SetLocalEulerAngles({10, 0, 0});
    }
};

// A new chain with the same local values and parents: its world values are computed afresh.
struct Fresh {
    Vec3 position, scale;
    Quat rotation;
};
// Rebuilds the ancestors from their local values alone, so nothing remembered by the originals can
// leak into the result.
Fresh Recompute(const Transform* t) {
    std::vector<const Transform*> chain;
    // Walks from the transform up to its root but inserts at the front, giving root, mid, tip.
    // Each copy then finds its parent already made.
    for (const Transform* a = t; a; a = a->parent()) chain.insert(chain.begin(), a);
    Transform* parent = nullptr;
    GameObject* last = nullptr;
    for (const Transform* a : chain) {
        last = GameObject::Create("Copy", parent);
        last->transform()->SetLocalPosition(a->localPosition());
        last->transform()->SetLocalRotation(a->localRotation());
        last->transform()->SetLocalScale(a->localScale());
        parent = last->transform();
    }
    // World values must be read before the Destroy below. Destroying the copied root takes the
    // whole copy with it.
    Fresh f{last->transform()->position(), last->transform()->lossyScale(), last->transform()->rotation()};
    Destroy(last->transform()->root()->gameObject());
    return f;
}

void ExpectSameBits(Vec3 a, Vec3 b, const std::string& what) {
    // Exact comparison on purpose: both sides do the same arithmetic on the same inputs, so a
    // tolerance could only hide a slightly stale value.
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << what;
}

// World values read before an edit (so remembered) must be, bit for bit, what a fresh computation
// gives after it; the chain version must change whenever the tip's world pose may have.
TEST(TransformCache, EveryKindOfEditIsSeenByTheRememberedWorldValues) {
    testing_support::TestRuntime t;
    struct Case {
        const char* name;
        std::function<void(Chain&)> edit;
    };
    const Case cases[] = {
        {"root moved",
         [](Chain& c) {
             c.root->transform()->SetLocalPosition({-4, 0, 1});
         }},
        {"root turned",
         [](Chain& c) {
             c.root->transform()->SetEulerAngles({0, 90, 0});
         }},
        {"root rescaled",
         [](Chain& c) {
             c.root->transform()->SetLocalScale({1, 1, 0.5f});
         }},
        {"mid moved in world",
         [](Chain& c) {
             // A world position given to a link with a parent, so the stored local value has to be
             // derived from the root's pose first.
             c.mid->transform()->SetPosition({7, 7, 7});
         }},
        {"mid turned", [](Chain& c) { c.mid->transform()->SetLocalRotation(Quat::Euler(0, 0, -20)); }},
        {"tip moved",
         [](Chain& c) {
             c.tip->transform()->Translate({0.1f, 0, 0});
         }},
        {"tip to the root", [](Chain& c) { c.tip->transform()->SetParent(c.root->transform(), false); }},
        {"tip to the world", [](Chain& c) { c.tip->transform()->SetParent(nullptr, false); }},
    };
    for (const Case& k : cases) {
        Chain c;
        Transform* tip = c.tip->transform();
        (void)tip->position();
        (void)tip->rotation();
        (void)tip->lossyScale();
        // Taken after the reads above, so a change seen later comes from the edit and not from
        // filling the remembered values.
        const uint32_t before = tip->ChainVersion();
        k.edit(c);
        EXPECT_NE(tip->ChainVersion(), before) << k.name;
        // Must follow the edit, since it copies the local values and parents as they stand at that
        // moment.
        const Fresh f = Recompute(tip);
        ExpectSameBits(tip->position(), f.position, k.name);
        ExpectSameBits(tip->lossyScale(), f.scale, k.name);
        const Quat r = tip->rotation();
        EXPECT_TRUE(r.x == f.rotation.x && r.y == f.rotation.y && r.z == f.rotation.z && r.w == f.rotation.w)
            << k.name;
        Destroy(c.root);
        // In the case that moves the tip to the world, destroying the root no longer reaches it.
        // The parent can still be read here because Destroy only queues.
        if (!tip->parent()) Destroy(c.tip);
        // No frames are stepped in this loop, so the queue is emptied by hand; this frees the
        // chain and its copy before the next case.
        t.runtime.FlushDestroy();
    }
}

TEST(TransformCache, ChainVersionStaysWhileNothingIsWritten) {
    testing_support::TestRuntime t;
    Chain c;
    const uint32_t v = c.tip->transform()->ChainVersion();
    (void)c.root->transform()->position();
    // Reading a world value is not a write and must leave the version alone.
    EXPECT_EQ(c.tip->transform()->ChainVersion(), v);
    GameObject::Create("Elsewhere")->transform()->SetPosition({9, 9, 9});
    EXPECT_EQ(c.tip->transform()->ChainVersion(), v);  // another object's write changes nothing here
}

}  // namespace
