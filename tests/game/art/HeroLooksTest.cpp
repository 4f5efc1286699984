/*
 * Checks that the hero's skins can be told apart at phone size and that each shop figure draws.
 * Every skin is built, shot from far and near, and hidden again; the far pictures are averaged
 * into coarse cells and compared pair by pair, and the closest pair must still differ enough. The
 * shop figures are laid out on one canvas instead, and each is looked for at the pixels where its
 * cell should be.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtStage.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CharacterKey.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/prefabs/screens/SkinFigure.h"

using art_test::ArtStage;
using art_test::Picture;
using game::CharacterKey;

namespace {

// Relies on the keys running from 0 without gaps and on Megaman being the last; a key added after
// it would not be tested.
constexpr int SKIN_COUNT = static_cast<int>(CharacterKey::Megaman) + 1;

// The picture shrunk by averaging `block`×`block` cells, so a pixel's shift does not count.
std::vector<float> Coarse(const Picture& p, int block) {
    std::vector<float> out;
    // Only whole blocks count, and each adds three floats, row by row. A 72×72 picture with blocks
    // of 4 gives 18×18 = 324 cells, or 972 floats.
    for (int by = 0; by + block <= p.height; by += block)
        for (int bx = 0; bx + block <= p.width; bx += block) {
            float sum[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    const auto& c = p.At(x, y);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            for (float s : sum) out.push_back(s / static_cast<float>(block * block));
        }
    return out;
}

// Mean colour difference per channel (0..255) of two coarse pictures, over the cells where either
// shows some figure (the shared background would only water the difference down).
float Distance(const std::vector<float>& a, const std::vector<float>& b, const float* background) {
    float d = 0;
    int cells = 0;
    // Both lists must come from pictures of the same size, as b is read by the length of a.
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        float fa = 0, fb = 0, diff = 0;
        for (size_t k = 0; k < 3; ++k) {
            fa += std::fabs(a[i + k] - background[k]);
            fb += std::fabs(b[i + k] - background[k]);
            diff += std::fabs(a[i + k] - b[i + k]);
        }
        // Under 24 over three channels, about 8 each, a cell passes for background; it is skipped
        // only if that holds in both pictures.
        if (fa < 24 && fb < 24) continue;
        // Channel differences of 60, 30 and 0 add 30 to the sum.
        d += diff / 3;
        ++cells;
    }
    // Two pictures without a figure give 0, the same as identical looks, so blank shots fail the
    // test.
    return cells ? d / static_cast<float>(cells) : 0;
}

class HeroLooks : public ArtStage {};

TEST_F(HeroLooks, EverySkinIsToldApartAtPhoneSizeWithinAModestBudget) {
    std::vector<Picture> phone, close;
    int most = 0;
    for (int i = 0; i < SKIN_COUNT; ++i) {
        const auto key = static_cast<CharacterKey>(i);
        engine::GameObject* hero = game::HeroTemplate::Build(nullptr, game::CharacterKeyName(key),
                                                             &game::HeroTemplate::SkinLook(key));
        rt->Frames(20);  // into the idle pose
        const engine::Vec3 at = hero->transform()->position() + engine::Vec3{0, 0.05f, 0};
        phone.push_back(Shoot(at, PHONE_WORLD_WIDTH, 72, 72));
        most = std::max(most, lastPrimitives);
        EXPECT_LE(lastPrimitives, 64) << game::CharacterKeyName(key) << " costs too much to draw";
        close.push_back(Shoot(at, 2.5f, 240, 300));
        hero->SetActive(false);
    }
    ASSERT_TRUE(Save(Sheet(close, 6), "hero_looks.png"));
    ASSERT_TRUE(Save(Sheet(phone, 6), "hero_looks_phone.png"));

    const engine::Rgba8 bg = phone.front().At(0, 0);
    const float background[3] = {float(bg.r), float(bg.g), float(bg.b)};
    std::vector<std::vector<float>> coarse;
    for (const Picture& p : phone) coarse.push_back(Coarse(p, 4));
    float closest = 1e9f;
    std::string pair;
    // Starting b at a + 1 takes each pair once and never compares a skin with itself.
    for (int a = 0; a < SKIN_COUNT; ++a)
        for (int b = a + 1; b < SKIN_COUNT; ++b) {
            const float d =
                Distance(coarse[static_cast<size_t>(a)], coarse[static_cast<size_t>(b)], background);
            if (d < closest) {
                closest = d;
                pair = std::string(game::CharacterKeyName(static_cast<CharacterKey>(a))) + " / " +
                       game::CharacterKeyName(static_cast<CharacterKey>(b));
            }
        }
    // Printed on success too, so the margin above the limit of 15 can be seen.
    std::printf("closest pair of looks: %s at %.2f; at most %d primitives a hero\n", pair.c_str(), closest,
                most);
    EXPECT_GT(closest, 15.0f) << pair << " look alike at phone size";
}

// The shop's stand figure of every skin on one canvas, for the eye (and: each one draws).
TEST_F(HeroLooks, EveryShopFigureDraws) {
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::RectTransform>();
    // Taken before a figure exists, so this pixel is plain background.
    const engine::Rgba8 empty = Shoot({0, 0, 0}, PHONE_WORLD_WIDTH, 1, 1).At(0, 0);
    for (int i = 0; i < SKIN_COUNT; ++i) {
        engine::GameObject* f = game::SkinFigure(go->transform(), static_cast<CharacterKey>(i));
        // Hides the fixture's rt inside this loop.
        auto* rt = f->GetComponent<engine::RectTransform>();
        // Five to a row: i = 7 is column 2 of row 1, so it goes to (0, 240).
        rt->anchoredPosition = {-400.0f + 200.0f * static_cast<float>(i % 5),
                                700.0f - 460.0f * static_cast<float>(i / 5)};
        f->transform()->SetLocalScale({170, 170, 1});
    }
    const Picture all = Shoot({0, 0, 0}, PHONE_WORLD_WIDTH, SCREEN_W, SCREEN_H);
    // Four rows, or twenty figures, fit. A fifth row would be centred on pixel row 1050, below the
    // frame's 960, and At checks no range.
    for (int i = 0; i < SKIN_COUNT; ++i) {
        // The middle of each figure's cell is covered by its body.
        const int cx = SCREEN_W / 2 + (-400 + 200 * (i % 5)) / 2,
                  cy = SCREEN_H / 2 - (700 - 460 * (i / 5)) / 2;
        // Canvas units are halved and y is flipped to get pixels, so figure 7 at (0, 240) is
        // looked for around (270, 360). The window is 40×80 = 3200 pixels, and a quarter of them
        // must be covered.
        int covered = 0;
        for (int y = cy - 40; y < cy + 40; ++y)
            for (int x = cx - 20; x < cx + 20; ++x) covered += all.At(x, y) == empty ? 0 : 1;
        EXPECT_GT(covered, 800) << game::CharacterKeyName(static_cast<CharacterKey>(i));
    }
    ASSERT_TRUE(Save(all, "shop_figures.png"));
}

}  // namespace
