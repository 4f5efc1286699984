/*
 * Checks that the look described in a skin's JSON file can be drawn and is drawn alike in both
 * places that use it. Shipped files are parsed and validated against the names the figure knows,
 * and made-up looks show how a bad name is reported and then skipped. The last test builds the
 * hero and the shop figure side by side and compares their part colours as packed integers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/CharacterAsset.h"
#include "game/common/CharacterKey.h"
#include "game/prefabs/hero/HeroLook.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/prefabs/screens/SkinFigure.h"
#include "support/TestRuntime.h"

using game::CharacterAsset;
using game::CharacterKey;
using game::HeroLook;

namespace {

// Depends on Megaman being the last key and on the keys running from 0 without gaps; a key added
// after it would not be checked.
constexpr int SKIN_COUNT = static_cast<int>(CharacterKey::Megaman) + 1;

// Reads the file directly, without the controller. It returns a value, so the fatal ASSERT macros
// cannot be used here; after a failed read it goes on and hands back whatever the asset holds.
CharacterAsset ShippedAsset(CharacterKey key) {
    const std::string file =
        engine::Resources::ContentPath(std::string("skins/") + game::CharacterKeyName(key) + ".json");
    std::string text, error;
    EXPECT_TRUE(engine::JsonFile::ReadText(file, text, &error)) << error;
    CharacterAsset asset;
    EXPECT_TRUE(CharacterAsset::FromJson(text, asset, error)) << file << ": " << error;
    return asset;
}

TEST(SkinLook, EveryShippedSkinUsesOnlyNamesTheFigureDraws) {
    for (int i = 0; i < SKIN_COUNT; ++i) {
        const CharacterAsset asset = ShippedAsset(static_cast<CharacterKey>(i));
        std::string error;
        EXPECT_TRUE(HeroLook::Validate(asset.look, error)) << asset.name << ": " << error;
    }
}

TEST(SkinLook, AnUnknownNameIsReportedWithItsField) {
    struct Case {
        std::string pattern;
        std::vector<std::string> accessories;
        std::string field, name;
    };
    // The second row has a known pattern and a known first accessory, so the report must point at
    // index 1. The third shows that an empty pattern is accepted and that case matters.
    const Case cases[] = {
        {"polka dots", {}, "look.pattern", "\"polka dots\""},
        {"zip", {"scarf", "jetpack"}, "look.accessories[1]", "\"jetpack\""},
        {"", {"Scarf"}, "look.accessories[0]", "\"Scarf\""},  // names are exact
    };
    for (const Case& c : cases) {
        CharacterAsset::Look look;
        look.pattern = c.pattern;
        look.accessories = c.accessories;
        std::string error;
        EXPECT_FALSE(HeroLook::Validate(look, error)) << c.field;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(c.field + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find("known: "), std::string::npos) << error;  // says what would do
    }
    CharacterAsset::Look bad;
    bad.accessories = {"scarf", "jetpack"};
    EXPECT_EQ(HeroLook::Problem(bad, "content/skins/Batman.json")
                  .rfind("content/skins/Batman.json: look.accessories[1]: ", 0),
              0u);
    // An empty string is the sign that nothing is wrong.
    EXPECT_EQ(HeroLook::Problem(CharacterAsset::Look{}, "content/skins/Batman.json"), "");

    CharacterAsset::Look drawn;  // an unknown name is left out of the figure, the rest is drawn
    std::vector<game::FigurePart> plain, withUnknown;
    HeroLook::Build(drawn, plain);
    drawn.accessories = {"jetpack"};
    HeroLook::Build(drawn, withUnknown);
    EXPECT_EQ(plain.size(), withUnknown.size());
}

// Takes a copy, so the caller's order stays as it was.
std::vector<uint32_t> Sorted(std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Packs the channels as RGBA bytes, red highest, clamping each to 0..1 first. {1, 0, 0, 0.5} gives
// 0xFF000080, since 127.5 rounds to 128. Whole numbers can be sorted and compared exactly.
uint32_t Packed(engine::Color c) {
    const auto b = [](float f) {
        return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
    };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// The shop's stand and the in-game hero are one figure: the same parts in the same colours.
TEST(SkinLook, TheShopFigureIsTheInGameHerosFigure) {
    testing_support::TestRuntime t;
    for (CharacterKey key : {CharacterKey::BasicSpider, CharacterKey::Batman, CharacterKey::Panda}) {
        engine::GameObject* hero = game::HeroTemplate::Build(nullptr, game::CharacterKeyName(key),
                                                             &game::HeroTemplate::SkinLook(key));
        std::vector<engine::PolygonRenderer*> parts;
        // Only the parts under Model count as the figure; anything else on the hero is left out of
        // the comparison.
        hero->transform()->Find("Model")->gameObject()->GetComponentsInChildren(parts, true);
        std::vector<uint32_t> worldColours, shopColours;
        for (auto* p : parts) worldColours.push_back(Packed(p->color));

        engine::GameObject* stand = game::SkinFigure(nullptr, key);
        std::vector<engine::Image*> images;
        stand->GetComponentsInChildren(images, true);
        for (auto* img : images) shopColours.push_back(Packed(img->color));
        // Keeps two empty lists from passing as equal.
        EXPECT_GT(worldColours.size(), 15u) << game::CharacterKeyName(key);
        // Sorting removes the order in which the two trees list their parts, while the number of
        // parts and repeated colours still have to match.
        EXPECT_EQ(Sorted(worldColours), Sorted(shopColours)) << game::CharacterKeyName(key);
    }
}

}  // namespace
