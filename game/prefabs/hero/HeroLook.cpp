#include "game/prefabs/hero/HeroLook.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
using engine::Vec2;
using A = FigureArt;

namespace {

// Draw order within the figure. The far limbs sit behind on their own (their bones are further
// from the camera), the near ones in front.
enum Layer : int {
    L_BACK = -40,  // cape, swords on the back, tail
    L_LIMB = 0,
    L_LIMB_DETAIL = 2,
    L_COAT = 5,
    L_HIPS = 6,
    L_TORSO = 7,
    L_PATTERN = 8,
    L_PATTERN_TOP = 9,
    L_BELT = 11,
    L_BELT_TOP = 12,
    L_HEAD_BACK = 13,
    L_HEAD = 14,
    L_HEAD_PATTERN = 15,
    L_FACE = 16,
    L_EYE_RIM = 18,
    L_EYE = 19,
    L_EYE_TOP = 20,
    L_NOSE = 21,
    L_HEADWEAR = 22,
    L_HELD = 25,
};

const Color SKIN = Hex(0xF2C39B);
const Color STEEL = Hex(0xD8DEE6);
const Color INK = Hex(0x151515);

float Luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Torso ellipse on the spine: bands across it follow its outline.
constexpr Vec2 TORSO_C{0, 0.1f};
constexpr Vec2 TORSO_S{0.30f, 0.42f};

const std::vector<std::string_view> PATTERNS = {"plain",   "web",     "stripes",  "plates",       "overalls",
                                                "patches", "chevron", "two-tone", "rainbow bands"};
const std::vector<std::string_view> ACCESSORIES = {
    "arm buster",    "arm cannon",   "belt",           "belt pouches", "blade hat",    "brimmed hat",
    "cap",           "cape",         "chest light",    "curly tail",   "dark glasses", "face mask",
    "glowing eye",   "goggles",      "hood",           "horns",        "long blade",   "long coat",
    "moustache",     "pointed cowl", "rope spear",     "round ears",   "round helmet", "sash",
    "shoulder fins", "snout",        "trail sparkles", "twin swords",  "visor",        "visor goggles"};

struct Builder {
    const CharacterAsset::Look& look;
    std::vector<FigurePart>& out;
    Color body, accent, eyes, dark, line;
    Color arms, legs, hands, feet;
    bool has[64] = {};

    bool Has(std::string_view name) const {
        for (size_t i = 0; i < ACCESSORIES.size(); ++i)
            if (ACCESSORIES[i] == name) return has[i];
        return false;
    }
    void Add(const FigurePart& p) { out.push_back(p); }
    // A band across the torso at height v (spine space), clipped to the torso's outline.
    void Band(float v, float h, Color c, int layer = L_PATTERN) {
        const float dv = (v - TORSO_C.y) / (TORSO_S.y * 0.5f);
        if (std::fabs(dv) >= 1) return;
        const float w = TORSO_S.x * std::sqrt(1 - dv * dv) * 0.97f;
        Add(A::Box("Spine", {TORSO_C.x, v}, {w, h}, c, layer));
    }

    void Limbs() {
        const bool cannon = Has("arm cannon") || Has("arm buster");
        for (int near = 0; near < 2; ++near) {
            const char* arm = near ? "ArmR" : "ArmL";
            const char* leg = near ? "LegR" : "LegL";
            const float k = near ? 1.0f : 0.78f;  // the far side is in shade
            Add(A::Pill(leg, {0, 0}, {0, -0.36f}, 0.125f, A::Shade(legs, k), L_LIMB));
            Add(A::Pill(leg, {0, -0.41f}, {0.07f, -0.42f}, 0.11f, A::Shade(feet, k), L_LIMB_DETAIL));
            Add(A::Pill(arm, {0, 0}, {0, -0.28f}, 0.1f, A::Shade(arms, k), L_LIMB));
            if (!(near && cannon))
                Add(A::Ellipse(arm, {0, -0.32f}, {0.11f, 0.11f}, A::Shade(hands, k), L_LIMB_DETAIL));
        }
    }

    void Torso() {
        Add(A::Ellipse("Hips", {0, 0.02f}, {0.26f, 0.16f}, legs, L_HIPS));
        Add(A::Ellipse("Spine", TORSO_C, TORSO_S, body, L_TORSO));
    }

    void Head() { Add(A::Ellipse("Head", {0, 0.02f}, {0.40f, 0.36f}, body, L_HEAD)); }

    void Eyes() {
        if (Has("dark glasses") || Has("goggles") || Has("visor goggles")) return;
        const bool narrow = Has("visor");
        const Color rim = Luma(eyes) < 0.4f ? Hex(0xF5F5F5) : INK;
        const float sy = narrow ? 0.55f : 1.0f;
        const Vec2 nearC{0.05f, 0.03f}, farC{0.155f, 0.03f};
        const Vec2 nearS{0.12f, 0.165f * sy}, farS{0.065f, 0.145f * sy};
        if (Has("glowing eye")) {
            Add(A::Ellipse("Head", nearC, {0.2f, 0.2f}, eyes.WithAlpha(0.4f), L_EYE_RIM));
            Add(A::Ellipse("Head", nearC, {0.11f, 0.09f}, A::Shade(eyes, 1.35f), L_EYE));
        } else {
            Add(A::Ellipse("Head", nearC, nearS + Vec2{0.035f, 0.035f}, rim, L_EYE_RIM, 20));
            Add(A::Ellipse("Head", nearC, nearS, eyes, L_EYE, 20));
        }
        Add(A::Ellipse("Head", farC, farS + Vec2{0.03f, 0.03f}, rim, L_EYE_RIM, 12));
        Add(A::Ellipse("Head", farC, farS, eyes, L_EYE, 12));
    }

    void Pattern(std::string_view p) {
        if (p == "web" || p == "two-tone") {
            Add(A::Ellipse("Spine", {-0.075f, 0.07f}, {0.14f, 0.34f}, accent, L_PATTERN));
            if (p == "two-tone") return;
            const float w = 0.018f;
            Add(A::Pill("Spine", {0.03f, 0.29f}, {0.03f, -0.08f}, w, line, L_PATTERN_TOP));
            Add(A::Box("Spine", {0.02f, 0.19f}, {0.26f, w}, line, L_PATTERN_TOP, -8));
            Add(A::Box("Spine", {0.02f, 0.04f}, {0.27f, w}, line, L_PATTERN_TOP, 6));
            Add(A::Ellipse("Spine", {0.06f, 0.15f}, {0.055f, 0.075f}, line, L_PATTERN_TOP));
            // Head: spokes from between the eyes and one ring across them.
            const Vec2 hub{0.1f, 0.03f};
            const Vec2 rim[] = {
                {0.02f, 0.2f}, {-0.12f, 0.14f}, {-0.19f, 0.0f}, {-0.11f, -0.13f}, {0.04f, -0.16f}};
            for (const Vec2& r : rim) Add(A::Pill("Head", hub, r, w, line, L_HEAD_PATTERN));
            const Vec2 ring[] = {
                {0.06f, 0.11f}, {-0.04f, 0.08f}, {-0.08f, 0.01f}, {-0.04f, -0.07f}, {0.06f, -0.09f}};
            for (int i = 0; i + 1 < 5; ++i)
                Add(A::Pill("Head", ring[i], ring[i + 1], w, line, L_HEAD_PATTERN));
        } else if (p == "stripes") {
            for (float v : {-0.02f, 0.09f, 0.2f}) Band(v, 0.045f, accent);
            Add(A::Box("LegR", {0, -0.2f}, {0.13f, 0.04f}, accent, L_LIMB_DETAIL));
            Add(A::Box("ArmR", {0, -0.15f}, {0.11f, 0.035f}, accent, L_LIMB_DETAIL));
        } else if (p == "plates") {
            Add(A::Ellipse("Spine", {0.04f, 0.15f}, {0.2f, 0.16f}, accent, L_PATTERN));
            Band(-0.02f, 0.03f, dark);
            Band(0.04f, 0.03f, dark);
            Add(A::Ellipse("ArmR", {0, -0.03f}, {0.15f, 0.13f}, accent, L_LIMB_DETAIL));
            Add(A::Ellipse("LegR", {0.01f, -0.2f}, {0.13f, 0.1f}, accent, L_LIMB_DETAIL));
        } else if (p == "overalls") {
            Band(-0.01f, 0.2f, accent);
            Add(A::Box("Spine", {0.04f, 0.12f}, {0.14f, 0.12f}, accent, L_PATTERN));
            Add(A::Pill("Spine", {0.0f, 0.15f}, {-0.06f, 0.28f}, 0.035f, accent, L_PATTERN));
            Add(A::Ellipse("Spine", {0.08f, 0.14f}, {0.035f, 0.035f}, Hex(0xF5D033), L_PATTERN_TOP));
        } else if (p == "patches") {
            for (int i = 0; i < 2; ++i)
                Add(A::Ellipse("Head", {i ? 0.16f : 0.05f, 0.02f}, i ? Vec2{0.1f, 0.2f} : Vec2{0.19f, 0.22f},
                               accent, L_EYE_RIM - 1, i ? 12.0f : 25.0f));
            Band(0.22f, 0.09f, accent);
        } else if (p == "chevron") {
            Add(A::Pill("Spine", {-0.11f, 0.27f}, {0.03f, 0.06f}, 0.055f, accent, L_PATTERN));
            Add(A::Pill("Spine", {0.14f, 0.25f}, {0.03f, 0.06f}, 0.055f, accent, L_PATTERN));
            Add(A::Tri("Head", {0.02f, 0.12f}, {0.1f, 0.09f}, accent, L_HEAD_PATTERN, 180));
        } else if (p == "rainbow bands") {
            static const unsigned BANDS[] = {0xFF4D4D, 0xFF9F1C, 0xFFE14D, 0x3DDC84, 0x4D79FF, 0x9B5DE5};
            for (int i = 0; i < 6; ++i) Band(0.27f - 0.066f * static_cast<float>(i), 0.068f, Hex(BANDS[i]));
        }
    }

    void Accessories() {
        if (Has("cape"))
            Add(A::Tri("Spine", {-0.12f, -0.08f}, {0.38f, 0.66f}, A::Shade(body, 0.7f), L_BACK, 14));
        if (Has("long coat")) {
            const Color coat = Luma(body) < 0.25f ? A::Shade(body, 1.25f) : A::Shade(body, 0.8f);
            Add(A::Box("Spine", {-0.04f, -0.13f}, {0.34f, 0.72f}, coat, L_COAT, 5));
            Add(A::Pill("Spine", {0.12f, 0.27f}, {0.1f, -0.1f}, 0.045f, A::Shade(coat, 0.6f), L_BELT));
        }
        if (Has("twin swords"))
            for (int s = 0; s < 2; ++s) {
                const float m = s ? 1.0f : -1.0f;
                Add(A::Pill("Spine", {0.2f * m - 0.04f, -0.12f}, {-0.2f * m - 0.04f, 0.56f}, 0.04f, STEEL,
                            L_BACK + 1));
                Add(A::Pill("Spine", {-0.19f * m - 0.04f, 0.55f}, {-0.25f * m - 0.04f, 0.66f}, 0.055f, INK,
                            L_BACK + 2));
            }
        if (Has("curly tail")) {
            Add(A::Pill("Hips", {-0.1f, 0.0f}, {-0.2f, 0.08f}, 0.035f, body, L_BACK + 3));
            Add(A::Ellipse("Hips", {-0.23f, 0.1f}, {0.08f, 0.08f}, body, L_BACK + 3));
            Add(A::Ellipse("Hips", {-0.23f, 0.1f}, {0.035f, 0.035f}, A::Shade(body, 0.7f), L_BACK + 4));
        }
        if (Has("belt") || Has("belt pouches") || Has("sash")) {
            Band(-0.07f, 0.055f, accent, L_BELT);
            if (Has("belt"))
                Add(A::Box("Spine", {0.1f, -0.07f}, {0.05f, 0.05f}, A::Shade(accent, 1.3f), L_BELT_TOP));
        }
        if (Has("belt pouches"))
            for (float u : {-0.08f, 0.06f})
                Add(A::Box("Spine", {u, -0.1f}, {0.065f, 0.075f}, A::Shade(accent, 1.6f), L_BELT_TOP));
        if (Has("sash")) {
            Add(A::Pill("Spine", {-0.12f, 0.25f}, {0.12f, -0.03f}, 0.06f, accent, L_BELT));
            Add(A::Pill("Spine", {-0.1f, -0.08f}, {-0.14f, -0.24f}, 0.045f, accent, L_BELT));
        }
        if (Has("chest light")) {
            Add(A::Ellipse("Spine", {0.05f, 0.15f}, {0.17f, 0.17f}, eyes.WithAlpha(0.4f), L_BELT));
            Add(A::Ellipse("Spine", {0.05f, 0.15f}, {0.09f, 0.09f}, A::Shade(eyes, 1.3f), L_BELT_TOP));
        }
        if (Has("rope spear")) {
            const Color rope = Hex(0xB08850);
            Add(A::Ellipse("Hips", {-0.08f, 0.0f}, {0.13f, 0.13f}, rope, L_BELT + 4));
            Add(A::Ellipse("Hips", {-0.08f, 0.0f}, {0.06f, 0.06f}, A::Shade(rope, 0.6f), L_BELT + 5));
            Add(A::Pill("Hips", {-0.1f, -0.05f}, {-0.16f, -0.27f}, 0.022f, rope, L_BELT + 4));
            Add(A::Tri("Hips", {-0.17f, -0.32f}, {0.07f, 0.12f}, STEEL, L_BELT + 4, 195));
        }
        // Head wear.
        if (Has("pointed cowl")) {
            Add(A::Tri("Head", {-0.07f, 0.22f}, {0.09f, 0.18f}, body, L_HEAD_BACK, 8));
            Add(A::Tri("Head", {0.05f, 0.22f}, {0.08f, 0.17f}, body, L_HEAD_BACK, -6));
        }
        if (Has("round ears"))
            for (int i = 0; i < 2; ++i)
                Add(A::Ellipse("Head", {i ? 0.07f : -0.11f, 0.18f}, {0.13f, 0.13f}, accent, L_HEAD_BACK));
        if (Has("horns"))
            for (int i = 0; i < 2; ++i)
                Add(A::Tri("Head", {i ? 0.06f : -0.08f, 0.22f}, {0.065f, 0.15f}, Hex(0xEDE3C8), L_HEADWEAR,
                           i ? -18.0f : 22.0f));
        if (Has("hood")) {
            Add(A::Ellipse("Head", {-0.035f, 0.025f}, {0.48f, 0.44f}, accent, L_HEAD_BACK));
            Add(A::Tri("Head", {-0.15f, 0.2f}, {0.15f, 0.16f}, accent, L_HEAD_BACK, 35));
            Add(A::Pill("Head", {-0.15f, 0.15f}, {0.13f, 0.17f}, 0.06f, accent, L_HEADWEAR));
        }
        if (Has("round helmet")) {
            Add(A::Ellipse("Head", {-0.01f, 0.03f}, {0.47f, 0.44f}, A::Shade(body, 1.1f), L_HEAD_BACK));
            Add(A::Ellipse("Head", {0.1f, -0.03f}, {0.22f, 0.24f}, SKIN, L_FACE));
            Add(A::Ellipse("Head", {-0.07f, 0.0f}, {0.13f, 0.13f}, accent, L_HEADWEAR));
            Add(A::Box("Head", {0.02f, 0.21f}, {0.09f, 0.06f}, accent, L_HEADWEAR));
        }
        if (Has("visor")) Add(A::Ellipse("Head", {0.09f, -0.01f}, {0.23f, 0.27f}, accent, L_FACE));
        if (Has("face mask")) Add(A::Ellipse("Head", {0.08f, -0.085f}, {0.27f, 0.15f}, accent, L_FACE));
        if (Has("glowing eye"))
            Add(A::Ellipse("Head", {0.06f, 0.03f}, {0.22f, 0.27f}, A::Shade(body, 0.7f), L_FACE));
        if (Has("dark glasses")) {
            // A rim in the accent keeps dark lenses readable on a dark mask.
            Add(A::Ellipse("Head", {0.06f, 0.035f}, {0.17f, 0.12f}, accent, L_EYE_RIM));
            Add(A::Ellipse("Head", {0.16f, 0.035f}, {0.095f, 0.11f}, accent, L_EYE_RIM));
            Add(A::Ellipse("Head", {0.06f, 0.035f}, {0.14f, 0.09f}, eyes, L_EYE));
            Add(A::Ellipse("Head", {0.16f, 0.035f}, {0.07f, 0.08f}, eyes, L_EYE));
            Add(A::Box("Head", {0.11f, 0.045f}, {0.06f, 0.018f}, eyes, L_EYE));
            Add(A::Pill("Head", {0.0f, 0.045f}, {-0.13f, 0.06f}, 0.016f, eyes, L_EYE));
            Add(A::Ellipse("Head", {0.04f, 0.05f}, {0.04f, 0.025f}, accent, L_EYE_TOP));
        }
        if (Has("goggles") || Has("visor goggles")) {
            const Color frame = Has("visor goggles") ? accent : Hex(0x222222);
            Add(A::Pill("Head", {-0.19f, 0.05f}, {0.0f, 0.045f}, 0.035f, frame, L_EYE_RIM));
            if (Has("visor goggles")) Add(A::Box("Head", {0.1f, 0.04f}, {0.2f, 0.1f}, frame, L_EYE_RIM));
            Add(A::Ellipse("Head", {0.06f, 0.04f}, {0.16f, 0.15f}, frame, L_EYE_RIM));
            Add(A::Ellipse("Head", {0.165f, 0.04f}, {0.09f, 0.14f}, frame, L_EYE_RIM));
            Add(A::Ellipse("Head", {0.06f, 0.04f}, {0.11f, 0.1f}, eyes, L_EYE));
            Add(A::Ellipse("Head", {0.165f, 0.04f}, {0.055f, 0.095f}, eyes, L_EYE));
        }
        if (Has("snout")) {
            Add(A::Ellipse("Head", {0.2f, -0.06f}, {0.13f, 0.11f}, A::Shade(body, 0.85f), L_NOSE));
            Add(A::Ellipse("Head", {0.235f, -0.045f}, {0.025f, 0.035f}, A::Shade(body, 0.45f), L_NOSE + 1));
            Add(A::Ellipse("Head", {0.235f, -0.08f}, {0.025f, 0.035f}, A::Shade(body, 0.45f), L_NOSE + 1));
        }
        if (Has("moustache")) {
            Add(A::Ellipse("Head", {0.2f, -0.035f}, {0.08f, 0.08f}, SKIN, L_NOSE));
            Add(A::Ellipse("Head", {0.14f, -0.09f}, {0.16f, 0.055f}, Hex(0x3B2314), L_NOSE + 1, -8));
        }
        if (Has("cap")) {
            Add(A::Ellipse("Head", {-0.01f, 0.15f}, {0.42f, 0.2f}, A::Shade(body, 0.95f), L_HEADWEAR));
            Add(A::Pill("Head", {0.1f, 0.085f}, {0.27f, 0.075f}, 0.05f, A::Shade(body, 0.75f), L_HEADWEAR));
            Add(A::Ellipse("Head", {0.06f, 0.16f}, {0.08f, 0.08f}, Hex(0xF5F5F5), L_HEADWEAR + 1));
        }
        if (Has("blade hat")) {
            Add(A::Tri("Head", {0.0f, 0.21f}, {0.6f, 0.17f}, accent, L_HEADWEAR));
            Add(A::Box("Head", {0.0f, 0.13f}, {0.6f, 0.028f}, A::Shade(accent, 0.55f), L_HEADWEAR + 1));
        }
        if (Has("brimmed hat")) {
            const Color hat = A::Shade(accent, 0.55f);
            Add(A::Box("Head", {0.0f, 0.25f}, {0.3f, 0.15f}, hat, L_HEADWEAR));
            Add(A::Pill("Head", {-0.24f, 0.165f}, {0.27f, 0.165f}, 0.05f, hat, L_HEADWEAR));
            Add(A::Box("Head", {0.0f, 0.2f}, {0.3f, 0.035f}, INK, L_HEADWEAR + 1));
        }
        // Arms and what the near hand holds.
        if (Has("shoulder fins"))
            for (const char* arm : {"ArmL", "ArmR"})
                Add(A::Tri(arm, {-0.08f, 0.0f}, {0.1f, 0.22f}, accent, L_LIMB_DETAIL, 50));
        if (Has("arm cannon")) {
            Add(A::Pill("ArmR", {0, -0.14f}, {0, -0.34f}, 0.15f, A::Shade(body, 0.8f), L_HELD));
            Add(A::Ellipse("ArmR", {0, -0.39f}, {0.1f, 0.06f}, accent, L_HELD + 1));
        }
        if (Has("arm buster")) {
            Add(A::Pill("ArmR", {0, -0.16f}, {0, -0.36f}, 0.17f, accent, L_HELD));
            Add(A::Ellipse("ArmR", {0, -0.41f}, {0.11f, 0.05f}, INK, L_HELD + 1));
        }
        if (Has("long blade")) {
            Add(A::Pill("ArmR", {0.02f, -0.34f}, {0.46f, -0.1f}, 0.04f, STEEL, L_HELD));
            Add(A::Box("ArmR", {0.03f, -0.335f}, {0.03f, 0.11f}, accent, L_HELD + 1, -30));
        }
        if (Has("trail sparkles")) {
            static const unsigned SPARKS[] = {0xFFE14D, 0x7FE3FF, 0xFF7EDB};
            const Vec2 at[] = {{-0.3f, 0.14f}, {-0.22f, 0.42f}, {-0.36f, -0.18f}};
            for (int i = 0; i < 3; ++i) {
                Add(A::Box("Hips", at[i], {0.07f, 0.07f}, Hex(SPARKS[i]), L_BACK, 45));
                Add(A::Box("Hips", at[i], {0.025f, 0.13f}, Hex(SPARKS[i]), L_BACK));
            }
        }
    }
};

}  // namespace

const std::vector<HeroLook::Bone>& HeroLook::Bones() {
    static const std::vector<Bone> bones = {
        {"Armature", nullptr, {0, 0, 0}},      {"Hips", "Armature", {0, -0.05f, 0}},
        {"Spine", "Hips", {0, 0.1f, 0}},       {"Head", "Spine", {0, 0.3f, 0.05f}},
        {"ArmL", "Spine", {-0.05f, 0.2f, 0}},  {"ArmR", "Spine", {0.05f, 0.2f, 0}},
        {"LegL", "Hips", {-0.05f, 0, -0.05f}}, {"LegR", "Hips", {0.05f, 0, 0.05f}},
    };
    return bones;
}

const std::vector<std::string_view>& HeroLook::Patterns() {
    return PATTERNS;
}

const std::vector<std::string_view>& HeroLook::Accessories() {
    return ACCESSORIES;
}

bool HeroLook::Validate(const CharacterAsset::Look& look, std::string& error) {
    auto list = [](const std::vector<std::string_view>& names) {
        std::string s;
        for (auto n : names) s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    };
    if (!look.pattern.empty() &&
        std::find(PATTERNS.begin(), PATTERNS.end(), look.pattern) == PATTERNS.end()) {
        error = "look.pattern: unknown pattern \"" + look.pattern + "\"; known: " + list(PATTERNS);
        return false;
    }
    for (size_t i = 0; i < look.accessories.size(); ++i)
        if (std::find(ACCESSORIES.begin(), ACCESSORIES.end(), look.accessories[i]) == ACCESSORIES.end()) {
            error = "look.accessories[" + std::to_string(i) + "]: unknown accessory \"" +
                    look.accessories[i] + "\"; known: " + list(ACCESSORIES);
            return false;
        }
    return true;
}

std::string HeroLook::Problem(const CharacterAsset::Look& look, const std::string& file) {
    std::string error;
    return Validate(look, error) ? std::string() : file + ": " + error;
}

void HeroLook::Build(const CharacterAsset::Look& look, std::vector<FigurePart>& out) {
    Builder b{look, out, look.body, look.accent, look.eyes, {}, {}, {}, {}, {}, {}};
    for (const std::string& a : look.accessories)
        for (size_t i = 0; i < ACCESSORIES.size(); ++i)
            if (ACCESSORIES[i] == a) b.has[i] = true;
    b.dark = A::Shade(b.body, 0.55f);
    b.line = Luma(b.body) < 0.25f ? A::Shade(b.body, 1.45f) : A::Shade(b.body, 0.35f);
    const std::string_view p = look.pattern;
    // Limb colours: two-tone suits dress the legs in the accent, others wear accent gloves and boots.
    b.arms = b.legs = b.body;
    b.hands = b.feet = b.accent;
    if (p == "web" || p == "two-tone") {
        b.legs = b.accent;
        b.hands = b.feet = b.body;
    } else if (p == "patches") {
        b.arms = b.legs = b.accent;
    } else if (p == "overalls") {
        b.legs = b.accent;
        b.hands = Hex(0xF5F5F5);
        b.feet = Hex(0x5A3418);
    } else if (p == "rainbow bands") {
        b.arms = b.accent;
        b.legs = Hex(0x9B5DE5);
        b.hands = b.feet = Hex(0xF5F5F5);
    }
    out.reserve(out.size() + 48);
    b.Limbs();
    b.Torso();
    b.Head();
    b.Eyes();
    b.Pattern(p);
    b.Accessories();
}

}  // namespace game
