/*
 * Describes enemies and their weapons as lists of flat coloured shapes, each tied to a named bone,
 * placed relative to it and given a layer for draw order. Nothing is drawn here: the functions
 * append to the caller's vector and never clear it, so calls can be chained and the caller turns
 * the list into renderers. Body picks an outfit, lays down limbs, torso and face shared by all
 * kinds, then adds what sets the kind apart. Weapon shapes use layers on both sides of the hand,
 * so a grip lies under the fingers and a blade or barrel over them.
 */
#include "game/prefabs/enemies/EnemyArt.h"

namespace game {

using engine::Color;
using engine::Vec2;
using A = FigureArt;

namespace {

const Color SKIN = Hex(0xE7B48A);
const Color INK = Hex(0x1A1A1E);
const Color STEEL = Hex(0xD5DBE3);
const Color GOLD = Hex(0xE8B530);
const Color WOOD = Hex(0x7A5230);

// Layers of the enemy figure (all its bones lie in one plane, so order is layers alone).
enum Layer : int {
    // The gaps leave room for details at layer + 1. The far boot lands on -9, still behind the
    // near leg at -8, so closing a gap would let far parts show through near ones.
    L_BACK_ARM = -12,
    L_BACK_LEG = -10,
    L_FRONT_LEG = -8,
    L_TORSO = -4,
    L_TORSO_TOP = -2,
    L_HEAD = 2,
    L_FACE = 4,
    L_HAT = 6,
    L_FRONT_ARM = 10,
    // The hand at 14 lies between these two weapon layers: grips and hafts at 12 are covered by
    // it, while blades and barrels at 16 pass in front.
    L_WEAPON = 12,
    L_HAND = 14,
    L_WEAPON_TOP = 16,
};

// OutfitOf fills this by position, so the order shirt, pants, boots, hat must stay.
struct Outfit {
    Color shirt, pants, boots, hat;
};

Outfit OutfitOf(EnemyArt::Kind k) {
    switch (k) {
        case EnemyArt::Kind::Sword:
            return {Hex(0xA8322D), Hex(0x3B2A2A), INK, Hex(0xE04B3C)};
        case EnemyArt::Kind::Axe:
            return {Hex(0x4E7D3A), Hex(0x5B4330), Hex(0x3A2A1C), Hex(0x9AA1A8)};
        case EnemyArt::Kind::Shield:
            return {Hex(0x3F5FA8), Hex(0x2E3550), INK, Hex(0xA9B1BC)};
        case EnemyArt::Kind::Gun:
            return {Hex(0x2C2F36), Hex(0x1F2127), INK, Hex(0x2C2F36)};
        case EnemyArt::Kind::GunSword:
            return {Hex(0x6B7A3A), Hex(0x4B5530), Hex(0x2A2A1E), Hex(0x8A3A3A)};
        case EnemyArt::Kind::Bomb:
            return {Hex(0xE07A1F), Hex(0x5A3F7A), INK, Hex(0xF2C230)};
    }
    // Reached only by a value outside the enum, since each kind returns above; the outfit is then
    // default colours.
    return {};
}

}  // namespace

void EnemyArt::Body(Kind kind, std::vector<FigurePart>& out) {
    const Outfit o = OutfitOf(kind);
    // The back arm gets a darker shirt colour so that it reads as the far side of the body.
    const Color shade = A::Shade(o.shirt, 0.72f);
    // Legs and boots.
    for (int near = 0; near < 2; ++near) {
        // The first pass draws the far leg, dimmed to 0.8 and on the back layer; the second draws
        // the near leg in full colour. The thigh ends at y -0.45 because the rig hangs LegL and
        // LegR that far below Hips, so moving those bones means moving this end too.
        const char* leg = near ? "LegR" : "LegL";
        const int layer = near ? L_FRONT_LEG : L_BACK_LEG;
        const float k = near ? 1.0f : 0.8f;
        // Thigh from the hip to the knee (the leg bone), then the shin the walk swings.
        out.push_back(A::Pill("Hips", {near ? 0.06f : -0.06f, 0.0f}, {near ? 0.1f : -0.1f, -0.45f}, 0.2f,
                              A::Shade(o.pants, k), layer));
        // The shin starts 0.02 above its bone, overlapping the thigh so the knee shows no gap when
        // the leg swings.
        out.push_back(A::Pill(leg, {0, 0.02f}, {0, -0.36f}, 0.18f, A::Shade(o.pants, k), layer));
        // The toe reaches towards +x, the way the figure faces. With the leg bone at height 0.45
        // the boot's centre is at 0.04, and half its 0.11 thickness brings the sole to about the
        // ground.
        out.push_back(A::Pill(leg, {-0.01f, -0.41f}, {0.1f, -0.41f}, 0.11f, o.boots, layer + 1));
    }
    // Back arm, torso, belt.
    out.push_back(A::Pill("ArmL", {0, 0}, {0, -0.44f}, 0.14f, shade, L_BACK_ARM));
    out.push_back(A::Ellipse("ArmL", {0, -0.5f}, {0.13f, 0.13f}, A::Shade(SKIN, 0.8f), L_BACK_ARM + 1));
    out.push_back(A::Pill("Spine", {0, -0.2f}, {0, 0.22f}, 0.52f, o.shirt, L_TORSO));
    out.push_back(A::Box("Spine", {0, -0.3f}, {0.5f, 0.07f}, INK, L_TORSO_TOP));
    out.push_back(A::Box("Spine", {0.16f, -0.3f}, {0.07f, 0.07f}, GOLD, L_TORSO_TOP + 1));
    // Head: skin, an angry eye and brow.
    out.push_back(A::Ellipse("Head", {0.02f, 0.06f}, {0.38f, 0.4f}, SKIN, L_HEAD));
    out.push_back(A::Ellipse("Head", {0.12f, 0.08f}, {0.065f, 0.085f}, INK, L_FACE));
    out.push_back(A::Box("Head", {0.11f, 0.15f}, {0.12f, 0.03f}, INK, L_FACE, -14));
    out.push_back(A::Box("Head", {0.15f, -0.04f}, {0.08f, 0.02f}, A::Shade(SKIN, 0.55f), L_FACE));
    // Front arm: upper, fore, hand.
    out.push_back(A::Pill("ArmR", {0, 0.02f}, {0, -0.24f}, 0.15f, o.shirt, L_FRONT_ARM));
    // A slightly darker sleeve one layer up keeps the forearm distinct where it crosses the upper
    // arm.
    out.push_back(A::Pill("ForeArmR", {0, 0}, {0, -0.22f}, 0.13f, A::Shade(o.shirt, 0.9f), L_FRONT_ARM + 1));
    out.push_back(A::Ellipse("HandR", {0, 0}, {0.14f, 0.14f}, SKIN, L_HAND));

    switch (kind) {
        case Kind::Sword:  // a ninja's headband with flying tails
            out.push_back(A::Box("Head", {0.02f, 0.16f}, {0.39f, 0.07f}, o.hat, L_HAT));
            out.push_back(A::Tri("Head", {-0.25f, 0.12f}, {0.06f, 0.18f}, o.hat, L_HAT, 110));
            // Hair lies one layer under the skull. Its top edge at 0.29 clears the skull's 0.26,
            // so only a thin dark rim shows.
            out.push_back(A::Ellipse("Head", {0.0f, 0.2f}, {0.36f, 0.18f}, INK, L_HEAD - 1));
            break;
        case Kind::Axe:  // horned helmet and a beard
            out.push_back(A::Ellipse("Head", {0.0f, 0.16f}, {0.42f, 0.26f}, o.hat, L_HAT));
            // The horns are a layer below the helmet so that it hides their bases, and opposite
            // angles make them lean outwards.
            out.push_back(A::Tri("Head", {-0.2f, 0.3f}, {0.08f, 0.22f}, Hex(0xF0E6CC), L_HAT - 1, 35));
            out.push_back(A::Tri("Head", {0.2f, 0.3f}, {0.08f, 0.22f}, Hex(0xF0E6CC), L_HAT - 1, -35));
            // Layer 5 puts the beard over the mouth line drawn at 4 for every kind.
            out.push_back(A::Ellipse("Head", {0.08f, -0.1f}, {0.28f, 0.2f}, Hex(0xB5652B), L_FACE + 1));
            break;
        case Kind::Shield:  // knight's helmet with a visor slit
            // The helmet at layer 6 hides the shared eye and brow at 4, so the slit above it at 7
            // is the only face left.
            out.push_back(A::Ellipse("Head", {0.02f, 0.09f}, {0.44f, 0.46f}, o.hat, L_HAT));
            out.push_back(A::Box("Head", {0.12f, 0.08f}, {0.2f, 0.045f}, INK, L_HAT + 1));
            out.push_back(A::Tri("Head", {-0.06f, 0.36f}, {0.1f, 0.16f}, Hex(0xD23A3A), L_HAT - 1, 20));
            break;
        case Kind::Gun:  // flat cap and shades
            out.push_back(A::Ellipse("Head", {0.0f, 0.2f}, {0.4f, 0.16f}, o.hat, L_HAT));
            out.push_back(A::Pill("Head", {0.1f, 0.16f}, {0.27f, 0.15f}, 0.05f, o.hat, L_HAT));
            // The glasses share the hat's layer, which is enough to cover the eye beneath.
            out.push_back(A::Box("Head", {0.12f, 0.08f}, {0.16f, 0.075f}, INK, L_HAT));
            out.push_back(A::Box("Spine", {0.12f, 0.12f}, {0.08f, 0.28f}, Hex(0xE9E9E9), L_TORSO_TOP));
            break;
        case Kind::GunSword:  // beret, strap and pads of a soldier
            out.push_back(A::Ellipse("Head", {-0.03f, 0.2f}, {0.42f, 0.15f}, o.hat, L_HAT, 8));
            out.push_back(
                A::Pill("Spine", {-0.18f, 0.22f}, {0.16f, -0.2f}, 0.06f, Hex(0x3A3020), L_TORSO_TOP));
            // This layer clears both sleeve pieces, at 10 and 11, so the pad sits on top of the
            // shoulder.
            out.push_back(
                A::Ellipse("ArmR", {0, -0.02f}, {0.19f, 0.14f}, A::Shade(o.shirt, 0.8f), L_FRONT_ARM + 2));
            break;
        case Kind::Bomb:  // hard hat and goggles of a demolition man
            out.push_back(A::Ellipse("Head", {0.0f, 0.19f}, {0.44f, 0.24f}, o.hat, L_HAT));
            out.push_back(A::Box("Head", {0.02f, 0.11f}, {0.5f, 0.04f}, A::Shade(o.hat, 0.75f), L_HAT));
            out.push_back(A::Ellipse("Head", {0.12f, 0.07f}, {0.13f, 0.12f}, Hex(0x303030), L_FACE + 1));
            out.push_back(A::Ellipse("Head", {0.12f, 0.07f}, {0.08f, 0.075f}, Hex(0x9FE3FF), L_FACE + 2));
            out.push_back(A::Box("Spine", {0.0f, 0.05f}, {0.5f, 0.05f}, Hex(0xF2E14D), L_TORSO_TOP));
            break;
    }
}

// The two forms differ in origin as well as pose: the sheathed one stands upright around a bone at
// the hip and uses torso layers, so the front arm passes over it. The held one lies along +x, and
// its grip from -0.36 to -0.26 reaches back to the hand.
void EnemyArt::Sword(const char* bone, bool sheathed, std::vector<FigurePart>& out) {
    if (sheathed) {  // scabbard at the hip, hilt up
        out.push_back(A::Pill(bone, {0, -0.3f}, {0, 0.16f}, 0.075f, Hex(0x3A2A1C), L_TORSO_TOP + 1));
        out.push_back(A::Box(bone, {0, 0.2f}, {0.17f, 0.04f}, GOLD, L_TORSO_TOP + 2));
        out.push_back(A::Pill(bone, {0, 0.22f}, {0, 0.32f}, 0.045f, INK, L_TORSO_TOP + 2));
        return;
    }
    // Held forward from the hand (the object sits 0.3 in front of it).
    out.push_back(A::Pill(bone, {-0.36f, 0}, {-0.26f, 0}, 0.06f, INK, L_WEAPON));
    out.push_back(A::Box(bone, {-0.24f, 0}, {0.05f, 0.2f}, GOLD, L_WEAPON_TOP));
    out.push_back(A::Box(bone, {0.1f, 0}, {0.66f, 0.075f}, STEEL, L_WEAPON_TOP));
    // A triangle points up at angle 0, so -90 turns the tip to +x. The blade ends at 0.1 + 0.33 =
    // 0.43 and the tip begins at about 0.425, a slight overlap that hides the seam.
    out.push_back(A::Tri(bone, {0.47f, 0}, {0.075f, 0.09f}, STEEL, L_WEAPON_TOP, -90));
    out.push_back(A::Box(bone, {0.1f, -0.015f}, {0.64f, 0.018f}, A::Shade(STEEL, 0.7f), L_WEAPON_TOP + 1));
}

// The haft is centred on the bone, so the hand grips its middle, with the head near the top.
void EnemyArt::Axe(const char* bone, std::vector<FigurePart>& out) {
    out.push_back(A::Pill(bone, {0, -0.26f}, {0, 0.26f}, 0.07f, WOOD, L_WEAPON));
    // A bearded blade towards the facing, a spike behind.
    out.push_back(A::Ellipse(bone, {0.13f, 0.17f}, {0.22f, 0.3f}, STEEL, L_WEAPON_TOP));
    out.push_back(A::Box(bone, {0.05f, 0.17f}, {0.1f, 0.14f}, A::Shade(STEEL, 0.75f), L_WEAPON_TOP + 1));
    out.push_back(A::Tri(bone, {-0.08f, 0.17f}, {0.09f, 0.12f}, A::Shade(STEEL, 0.75f), L_WEAPON_TOP, 90));
}

void EnemyArt::Shield(const char* bone, float width, float height, std::vector<FigurePart>& out) {
    // Seen edge-on from the side, a shield is a slab: give it a face the player can read.
    const float w = width * 2.2f + 0.25f;
    // Width 0.2 gives w = 0.69. The rounded ends add w / 2 each, so with height 1.4 the centre
    // line runs from -0.355 to 0.355 and the outline is exactly 1.4 tall. The height needs to be
    // larger than w, or the two ends change places.
    out.push_back(A::Pill(bone, {0, -height * 0.5f + w * 0.5f}, {0, height * 0.5f - w * 0.5f}, w,
                          Hex(0x5A6270), L_WEAPON_TOP + 2));
    // Same centre line at 0.78 of the thickness, which leaves an even rim of 0.11 w, about 0.08
    // here, all the way round.
    out.push_back(A::Pill(bone, {0, -height * 0.5f + w * 0.5f}, {0, height * 0.5f - w * 0.5f}, w * 0.78f,
                          Hex(0xA9B1BC), L_WEAPON_TOP + 3));
    // A plain chevron: a cross on white would read as a protected emblem.
    out.push_back(A::Box(bone, {-w * 0.14f, height * 0.02f}, {w * 0.2f, height * 0.42f}, Hex(0xD2792A),
                         L_WEAPON_TOP + 4, -28));
    out.push_back(A::Box(bone, {w * 0.14f, height * 0.02f}, {w * 0.2f, height * 0.42f}, Hex(0xD2792A),
                         L_WEAPON_TOP + 4, 28));
    out.push_back(A::Ellipse(bone, {0, height * 0.12f}, {w * 0.24f, w * 0.24f}, GOLD, L_WEAPON_TOP + 5));
}

void EnemyArt::Pistol(const char* bone, std::vector<FigurePart>& out) {
    out.push_back(A::Box(bone, {0.06f, 0.03f}, {0.34f, 0.1f}, Hex(0x2A2D33), L_WEAPON_TOP));
    // The grip uses the lower weapon layer so that the hand covers it.
    out.push_back(A::Box(bone, {-0.08f, -0.06f}, {0.09f, 0.18f}, Hex(0x4A3426), L_WEAPON, -12));
    out.push_back(A::Box(bone, {0.2f, 0.03f}, {0.07f, 0.06f}, Hex(0x5A5F68), L_WEAPON_TOP + 1));
}

// Stock, body and muzzle overlap into one shape from about -0.42 to 0.52, nearly three times the
// pistol's length, which tells the two apart in silhouette. The magazine lies on the lower layer,
// behind the hand.
void EnemyArt::Rifle(const char* bone, std::vector<FigurePart>& out) {
    out.push_back(A::Box(bone, {0.08f, 0.03f}, {0.62f, 0.1f}, Hex(0x2A2D33), L_WEAPON_TOP));
    out.push_back(A::Box(bone, {-0.3f, -0.01f}, {0.24f, 0.13f}, Hex(0x6B4A2B), L_WEAPON_TOP, -6));
    out.push_back(A::Box(bone, {0.06f, -0.08f}, {0.07f, 0.16f}, Hex(0x2A2D33), L_WEAPON, 10));
    out.push_back(A::Box(bone, {0.44f, 0.045f}, {0.16f, 0.04f}, Hex(0x5A5F68), L_WEAPON_TOP + 1));
}

void EnemyArt::Bomb(const char* bone, float radius, std::vector<FigurePart>& out) {
    const float d = radius * 2;
    out.push_back(A::Ellipse(bone, {0, 0}, {d, d}, Hex(0x23263A), L_WEAPON_TOP));
    out.push_back(A::Ellipse(bone, {-radius * 0.35f, radius * 0.35f}, {d * 0.28f, d * 0.22f}, Hex(0x6A7090),
                             L_WEAPON_TOP + 1));
    out.push_back(
        A::Box(bone, {0, radius * 1.02f}, {d * 0.34f, radius * 0.3f}, Hex(0x55596A), L_WEAPON_TOP + 1));
    out.push_back(A::Pill(bone, {0, radius * 1.1f}, {radius * 0.3f, radius * 1.55f}, radius * 0.14f,
                          Hex(0xC9A46A), L_WEAPON_TOP + 1));
    // The spark is centred just past the fuse's end at (0.3, 1.55) radii; a smaller yellow disc
    // one layer up makes its hot core.
    out.push_back(A::Ellipse(bone, {radius * 0.34f, radius * 1.62f}, {radius * 0.5f, radius * 0.5f},
                             Hex(0xFF8A1F), L_WEAPON_TOP + 2));
    out.push_back(A::Ellipse(bone, {radius * 0.34f, radius * 1.62f}, {radius * 0.24f, radius * 0.24f},
                             Hex(0xFFF07A), L_WEAPON_TOP + 3));
}

// Each shape is drawn twice, a dark one and a smaller bright one a layer above, which leaves an
// outline. Layers 22 and 23 are the highest used here, so the mark covers figure and weapon. The
// 180 turn points the wedge down: it ends at 0.11 - 0.34 = -0.23 and the dot starts at -0.265,
// leaving a small gap.
void EnemyArt::Exclamation(const char* bone, std::vector<FigurePart>& out) {
    const Color rim = Hex(0x2A1A05), fill = Hex(0xFFD23C);
    // Sized to read at phone size: the mark is the player's warning that an enemy has seen them.
    out.push_back(A::Tri(bone, {0, 0.11f}, {0.36f, 0.68f}, rim, L_WEAPON_TOP + 6, 180));
    out.push_back(A::Tri(bone, {0, 0.12f}, {0.24f, 0.54f}, fill, L_WEAPON_TOP + 7, 180));
    out.push_back(A::Ellipse(bone, {0, -0.38f}, {0.23f, 0.23f}, rim, L_WEAPON_TOP + 6));
    out.push_back(A::Ellipse(bone, {0, -0.38f}, {0.15f, 0.15f}, fill, L_WEAPON_TOP + 7));
}

}  // namespace game
