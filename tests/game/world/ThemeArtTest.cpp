/*
 * Checks what ThemeArt reads for a theme and builds from it, and how a door leaf's picture follows
 * its leaf. The theme tests walk LevelFile::THEMES, so a theme added to that list is also checked
 * for its roles, music and layered backdrop. Tests that create game objects hold a TestRuntime for
 * as long as the objects are used. The door test steps a frame after each change before it reads
 * the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/QuadBatchRenderer.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/objects/ObjectLooks.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/ThemeArt.h"
#include "support/TestRuntime.h"

using game::LevelFile;
using game::ThemeArt;

namespace {

// Palette roles that each theme has to define; the surface cases further down pick from the same
// names.
const char* const ROLES[] = {"ground", "wall", "ceiling", "platform", "wood", "metal", "danger", "accent"};

TEST(ThemeArt, EveryThemeReadsItsOwnFileWithEveryRoleAndItsMusic) {
    std::vector<std::string> kinds;
    for (std::string_view name : LevelFile::THEMES) {
        const game::ThemeLook& t = ThemeArt::Get(name);
        // Get answers an unknown name with a fallback look instead of failing, so comparing the
        // name is what shows that the theme's own data was read.
        EXPECT_EQ(t.name, name) << "not the stand-in";
        for (const char* role : ROLES) EXPECT_NE(t.Find(role), nullptr) << name << ": " << role;
        EXPECT_TRUE(std::filesystem::exists(engine::Resources::ContentPath(t.music))) << t.music;
        kinds.push_back(t.backdrop);
    }
    // std::unique drops only neighbouring equals, so the list is sorted first: {a, b, a} becomes
    // {a, a, b}, and unique then returns an iterator before end().
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end()) << "each theme has a backdrop of its own";
    EXPECT_EQ(ThemeArt::Get("no-such-theme").backdrop, "skyline") << "a missing file falls back";
}

TEST(ThemeArt, BackdropLayersSlideSlowerTheFartherTheyAre) {
    testing_support::TestRuntime rt;
    for (std::string_view name : LevelFile::THEMES) {
        engine::GameObject* root = ThemeArt::BuildBackdrop(ThemeArt::Get(name), nullptr, 0, 20, 5);
        std::vector<game::Background*> layers;
        root->GetComponentsInChildren(layers, true);
        ASSERT_EQ(layers.size(), 3u) << name;
        // The layers must come farthest first, a larger z being farther. z has to fall strictly
        // from one layer to the next, while two neighbours may share a parallax.
        for (size_t i = 0; i + 1 < layers.size(); ++i) {
            const float zFar = layers[i]->transform()->localPosition().z;
            const float zNear = layers[i + 1]->transform()->localPosition().z;
            EXPECT_GT(zFar, zNear);
            EXPECT_GE(layers[i]->parallax, layers[i + 1]->parallax)
                << name << ": farther follows the camera more";
        }
        for (auto* l : layers) {
            EXPECT_GT(l->parallax, 0);
            EXPECT_LE(l->parallax, 1);
        }
        std::vector<engine::QuadBatchRenderer*> art;
        root->GetComponentsInChildren(art, true);
        // The minimum of 40 is for the whole backdrop, summed over its renderers, not for each
        // layer.
        size_t quads = 0;
        for (auto* a : art) quads += a->Count();
        EXPECT_GT(quads, 40u) << name;
        // The frame after Destroy lets the backdrop go before the next theme builds its own in the
        // same runtime.
        engine::Destroy(root);
        rt.Frames(1);
    }
}

TEST(ThemeArt, SurfacesAreDressedByTheirPaletteRole) {
    testing_support::TestRuntime rt;
    const game::ThemeLook& t = ThemeArt::Get("sewer");
    struct Case {
        LevelFile::ShapeKind kind;
        std::string palette;
        // dressed means that detail quads were added under the piece, recoloured that its renderer
        // took the palette colour. The polygon gets the colour without the quads.
        bool dressed, recoloured;
    } cases[] = {
        {LevelFile::ShapeKind::Box, "ground", true, true},
        {LevelFile::ShapeKind::Box, "platform", true, true},
        {LevelFile::ShapeKind::Box, "", false, false},  // a colour of its own stays
        {LevelFile::ShapeKind::Polygon, "wall", false, true},
    };
    for (const Case& c : cases) {
        LevelFile::Shape s;
        s.kind = c.kind;
        s.palette = c.palette;
        // Both size and points are filled for each case, so one setup serves boxes and polygons.
        s.size = {4, 1};
        s.points = {{0, 0}, {2, 0}, {0, 1}};
        s.color = 0x123456;
        engine::GameObject* go = engine::GameObject::Create("Piece");
        engine::Renderer* r = nullptr;
        if (c.kind == LevelFile::ShapeKind::Box) {
            auto* b = go->AddComponent<engine::BoxRenderer>();
            b->size = {4, 1, 2};
            r = b;
        } else {
            auto* p = go->AddComponent<engine::PolygonRenderer>();
            p->SetPoints(s.points);
            r = p;
        }
        r->SetColorRgb(s.color);
        // Taken after the shape's own colour is set and before dressing, so a piece that is not
        // recoloured is compared with 0x123456 and not with a renderer's default.
        const engine::Color before = r->color;
        ThemeArt::DressShape(t, s, go);
        std::vector<engine::QuadBatchRenderer*> detail;
        go->GetComponentsInChildren(detail, true);
        EXPECT_EQ(!detail.empty(), c.dressed) << c.palette;
        if (c.recoloured)
            EXPECT_EQ(engine::ToRgba8(r->color), engine::ToRgba8(t.Find(c.palette)->color)) << c.palette;
        else
            EXPECT_EQ(engine::ToRgba8(r->color), engine::ToRgba8(before));
    }
}

// The leaf's collider object stays put; its picture retracts towards its housing as it opens.
TEST(ObjectLooks, DoorLeafPictureRetractsAsTheLeafOpens) {
    testing_support::TestRuntime rt;
    engine::GameObject* leaf = engine::GameObject::Create("RightDoor");
    leaf->transform()->SetLocalPosition({0, 0.75f, 0});
    engine::GameObject* look = engine::GameObject::Create("Look", leaf->transform());
    auto* slide = look->AddComponent<game::DoorLeafLook>();
    slide->leaf = leaf;
    // Half of this travel is 0.75, the distance from the leaf's centre to its upper edge. With
    // direction 1 the shrunken picture has to end near that edge, hence the limit of 0.6 below.
    slide->travel = 1.5f;
    slide->direction = 1;
    rt.Frames(1);
    EXPECT_FLOAT_EQ(look->transform()->localScale().y, 1);
    EXPECT_FLOAT_EQ(look->transform()->localPosition().y, 0);
    leaf->transform()->SetLocalScale({1, 1, 0});  // what the door does to an open leaf
    rt.Frames(1);
    EXPECT_LT(look->transform()->localScale().y, 0.1f);
    EXPECT_GT(look->transform()->localPosition().y, 0.6f) << "towards the upper housing";
    EXPECT_FLOAT_EQ(leaf->transform()->localPosition().y, 0.75f);
}

}  // namespace
