/*
 * Draws the mini-bosses, the hoverboard and the bomb as flat shapes, one FigurePart per shape.
 * Each function appends to the caller's list without clearing it, so a list used for a second
 * object has to be emptied in between. Positions are relative to the bone a part names, with x
 * along the facing and y up, and the layer decides what covers what. The near arm goes through
 * ArmChain, which takes the same joint positions the rig is built from, so the drawn limbs end
 * where the bones do.
 */
#include "game/prefabs/bosses/BossArt.h"

namespace game {

using engine::Color;
using engine::Vec2;
using A = FigureArt;

namespace {

const Color INK = Hex(0x15151B);
const Color WHITE = Hex(0xF6F6F6);

// Drawing order from back to front. The gaps leave room for small offsets at the point of use: a
// far leg and its shoe take -8 and -7, the near pair -6 and -5, and all four still fall behind the
// torso at -4. A larger offset, or a new value in a gap, can change that order.
enum Layer : int {
    L_BACK = -20,
    L_BACK_LIMB = -14,
    L_LEG = -8,
    L_TORSO = -4,
    L_TORSO_TOP = -2,
    L_HEAD = 2,
    L_FACE = 4,
    L_FACE_TOP = 6,
    L_HAT = 8,
    L_ARM = 10,
    L_FOREARM = 11,
    L_HAND = 13,
    L_HELD = 15,
};

// The near arm along its chain: upper arm on Arm, forearm on ForeArm, the hand on Hand.
void ArmChain(const BossArt::Arm& a, float width, Color sleeve, Color hand, float handSize,
              std::vector<FigurePart>& out) {
    // Each segment starts at its own bone's origin, so it needs the difference between
    // neighbouring joints, not the joint itself. With the shoulder at (0.15, 1.75) and the elbow
    // at (0.425, 1.425), the upper arm runs from (0, 0) to (0.275, -0.325).
    out.push_back(A::Pill("Arm", {0, 0}, a.elbow - a.shoulder, width, sleeve, L_ARM));
    out.push_back(
        A::Pill("ForeArm", {0, 0}, a.hand - a.elbow, width * 0.88f, A::Shade(sleeve, 0.9f), L_FOREARM));
    out.push_back(A::Ellipse("Hand", {0, 0}, {handSize, handSize}, hand, L_HAND));
}

}  // namespace

// The bones used here are Body, Head and the arm chain. The far limbs belong to Body and are
// darkened and layered behind, so the far arm has no joint of its own and stays fixed to the body.
void BossArt::Goblin(const Arm& arm, std::vector<FigurePart>& out) {
    const Color skin = Hex(0x6DBE45), suit = Hex(0x5B2A86), dark = Hex(0x34164F), eye = Hex(0xFFE14D);
    // Bomb bag on the back, far arm and legs.
    out.push_back(A::Ellipse("Body", {-0.42f, 1.35f}, {0.36f, 0.55f}, Hex(0x7A5230), L_BACK));
    out.push_back(A::Box("Body", {-0.3f, 1.5f}, {0.08f, 0.5f}, Hex(0x4A3220), L_BACK + 1, -30));
    out.push_back(A::Pill("Body", {-0.18f, 1.55f}, {-0.34f, 1.1f}, 0.17f, A::Shade(suit, 0.7f), L_BACK_LIMB));
    out.push_back(
        A::Ellipse("Body", {-0.36f, 1.02f}, {0.17f, 0.17f}, A::Shade(skin, 0.75f), L_BACK_LIMB + 1));
    // The first pass draws the far leg, mirrored by m and darkened by k; the second draws the near
    // one two layers higher.
    for (int near = 0; near < 2; ++near) {
        const float m = near ? 1.0f : -1.0f, k = near ? 1.0f : 0.75f;
        out.push_back(A::Pill("Body", {0.12f * m, 0.95f}, {0.22f * m, 0.32f}, 0.24f, A::Shade(suit, k),
                              L_LEG + near * 2));
        // The toe offsets are not multiplied by m, so both shoes point forward: the far one spans
        // x from -0.28 to -0.06, the near one from 0.16 to 0.38.
        out.push_back(A::Pill("Body", {0.22f * m - 0.06f, 0.24f}, {0.22f * m + 0.16f, 0.22f}, 0.16f,
                              A::Shade(dark, k), L_LEG + near * 2 + 1));
    }
    // Torso with belt and a crossing strap.
    out.push_back(A::Ellipse("Body", {0, 1.3f}, {0.78f, 0.9f}, suit, L_TORSO));
    out.push_back(A::Box("Body", {0, 0.94f}, {0.7f, 0.1f}, dark, L_TORSO_TOP));
    out.push_back(A::Pill("Body", {-0.28f, 1.62f}, {0.26f, 1.0f}, 0.08f, Hex(0x7A5230), L_TORSO_TOP));
    // Head: long nose, pointed ears, yellow eye, a grin and a floppy hat.
    out.push_back(A::Ellipse("Head", {0, 0.08f}, {0.62f, 0.56f}, skin, L_HEAD));
    // One layer under the head, which hides the base of the ear. An unrotated triangle points up,
    // so 72 tips it backwards and the nose's -100 forwards and slightly down.
    out.push_back(A::Tri("Head", {-0.33f, 0.14f}, {0.16f, 0.36f}, skin, L_HEAD - 1, 72));
    out.push_back(A::Tri("Head", {0.34f, 0.03f}, {0.13f, 0.3f}, A::Shade(skin, 0.9f), L_FACE, -100));
    out.push_back(A::Ellipse("Head", {0.15f, 0.16f}, {0.17f, 0.12f}, eye, L_FACE));
    out.push_back(A::Ellipse("Head", {0.19f, 0.16f}, {0.06f, 0.07f}, INK, L_FACE_TOP));
    out.push_back(A::Box("Head", {0.13f, 0.25f}, {0.2f, 0.04f}, INK, L_FACE_TOP, -16));
    out.push_back(A::Ellipse("Head", {0.14f, -0.1f}, {0.26f, 0.09f}, INK, L_FACE, -8));
    out.push_back(A::Box("Head", {0.14f, -0.085f}, {0.18f, 0.03f}, WHITE, L_FACE_TOP, -8));
    out.push_back(A::Tri("Head", {-0.1f, 0.42f}, {0.6f, 0.42f}, suit, L_HAT, 28));
    out.push_back(A::Ellipse("Head", {-0.32f, 0.52f}, {0.12f, 0.12f}, eye, L_HAT + 1));
    ArmChain(arm, 0.19f, suit, dark, 0.2f, out);
}

// The caller names the bone, and the board lies around that bone's origin. Its deck and trim use
// layers -10 and -9, just behind both legs, so a rider's shoes are drawn over it.
void BossArt::Hoverboard(const char* bone, std::vector<FigurePart>& out) {
    out.push_back(A::Ellipse(bone, {-0.5f, -0.08f}, {0.3f, 0.22f}, Hex(0xFF8A1F).WithAlpha(0.7f), L_BACK));
    out.push_back(A::Ellipse(bone, {0.45f, -0.08f}, {0.3f, 0.22f}, Hex(0xFF8A1F).WithAlpha(0.7f), L_BACK));
    out.push_back(A::Tri(bone, {-0.5f, -0.12f}, {0.16f, 0.3f}, Hex(0xFFE14D), L_BACK + 1, 180));
    out.push_back(A::Tri(bone, {0.45f, -0.12f}, {0.16f, 0.3f}, Hex(0xFFE14D), L_BACK + 1, 180));
    out.push_back(A::Pill(bone, {-0.8f, 0.08f}, {0.8f, 0.1f}, 0.2f, Hex(0x3A3F4A), L_LEG - 2));
    out.push_back(A::Pill(bone, {-0.7f, 0.13f}, {0.7f, 0.14f}, 0.06f, Hex(0x8AE234), L_LEG - 1));
    out.push_back(A::Tri(bone, {0.86f, 0.12f}, {0.14f, 0.22f}, Hex(0x8AE234), L_LEG - 1, -70));
}

// All sizes and offsets are multiples of the radius, so the drawing scales with the bomb's
// collider. A radius of 0.3 gives a body 0.6 wide and 0.528 high. The held layers put it in front
// of the hand.
void BossArt::PumpkinBomb(const char* bone, float radius, std::vector<FigurePart>& out) {
    const float d = radius * 2;
    const Color orange = Hex(0xF28C28);
    out.push_back(A::Ellipse(bone, {0, 0}, {d, d * 0.88f}, orange, L_HELD));
    out.push_back(A::Ellipse(bone, {0, 0}, {d * 0.45f, d * 0.86f}, A::Shade(orange, 0.82f), L_HELD + 1));
    out.push_back(
        A::Tri(bone, {-radius * 0.35f, radius * 0.15f}, {radius * 0.3f, radius * 0.3f}, INK, L_HELD + 2));
    out.push_back(
        A::Tri(bone, {radius * 0.35f, radius * 0.15f}, {radius * 0.3f, radius * 0.3f}, INK, L_HELD + 2));
    out.push_back(A::Ellipse(bone, {0, -radius * 0.4f}, {radius * 0.9f, radius * 0.28f}, INK, L_HELD + 2));
    // The stem's centre is at 0.95 of the radius and the body's top at 0.88, so the stem's lower
    // end overlaps the body and leaves no gap.
    out.push_back(
        A::Box(bone, {0, radius * 0.95f}, {radius * 0.22f, radius * 0.4f}, Hex(0x4E8A2E), L_HELD + 2, -12));
}

// Uses the same bones as the goblin. Here the whole arm, hand included, has the skin colour, and
// white claws set the hand apart.
void BossArt::Venom(const Arm& arm, std::vector<FigurePart>& out) {
    const Color skin = Hex(0x1C1C26), shine = Hex(0x3C3C58), tendril = Hex(0x2A2A3C);
    // Tendrils whipping off the back, two segments each.
    const Vec2 root{-0.35f, 1.45f};
    // Each row is one tendril: the joint where it bends, then its tip.
    const Vec2 tips[4][2] = {{{-0.8f, 1.95f}, {-1.15f, 1.75f}},
                             {{-0.95f, 1.4f}, {-1.3f, 1.55f}},
                             {{-0.85f, 0.95f}, {-1.2f, 0.75f}},
                             {{-0.5f, 2.05f}, {-0.7f, 2.4f}}};
    for (const auto& t : tips) {
        // Both pills share the bend point, so the tendril stays unbroken while its width drops
        // from 0.14 to 0.08.
        out.push_back(A::Pill("Body", root, t[0], 0.14f, tendril, L_BACK));
        out.push_back(A::Pill("Body", t[0], t[1], 0.08f, tendril, L_BACK));
    }
    // Far arm with claws, thick legs.
    out.push_back(A::Pill("Body", {-0.3f, 1.6f}, {-0.5f, 0.95f}, 0.26f, A::Shade(skin, 0.8f), L_BACK_LIMB));
    out.push_back(A::Tri("Body", {-0.52f, 0.78f}, {0.2f, 0.22f}, WHITE, L_BACK_LIMB + 1, 180));
    for (int near = 0; near < 2; ++near) {
        const float m = near ? 1.0f : -1.0f;
        out.push_back(A::Pill("Body", {0.15f * m, 0.85f}, {0.25f * m, 0.08f}, 0.34f,
                              near ? skin : A::Shade(skin, 0.75f), L_LEG + near * 2));
    }
    // A hulking torso with a white emblem.
    out.push_back(A::Ellipse("Body", {0, 1.25f}, {1.2f, 1.05f}, skin, L_TORSO));
    // Layer -3, between the torso at -4 and the emblem at -2.
    out.push_back(A::Ellipse("Body", {0.12f, 1.45f}, {0.6f, 0.4f}, shine, L_TORSO + 1));
    out.push_back(A::Tri("Body", {0.12f, 1.55f}, {0.5f, 0.28f}, WHITE, L_TORSO_TOP, 180));
    out.push_back(A::Pill("Body", {0.12f, 1.45f}, {0.12f, 0.95f}, 0.09f, WHITE, L_TORSO_TOP));
    out.push_back(A::Tri("Body", {0.12f, 0.98f}, {0.34f, 0.2f}, WHITE, L_TORSO_TOP));
    // Head: jagged white eye, huge toothy grin, tongue.
    out.push_back(A::Ellipse("Head", {0, 0.05f}, {0.72f, 0.62f}, skin, L_HEAD));
    out.push_back(A::Tri("Head", {0.12f, 0.16f}, {0.22f, 0.38f}, WHITE, L_FACE, -62));
    out.push_back(A::Tri("Head", {0.28f, 0.15f}, {0.12f, 0.26f}, WHITE, L_FACE, -75));
    out.push_back(A::Ellipse("Head", {0.16f, -0.12f}, {0.5f, 0.22f}, Hex(0x7A0F1A), L_FACE));
    // Four pairs of teeth with u at -0.03, 0.08, 0.19 and 0.3. The lower tooth is shifted by 0.05,
    // about half a step, so the two rows interlock, and the last one still ends inside the mouth,
    // which reaches x = 0.41.
    for (int i = 0; i < 4; ++i) {
        const float u = -0.03f + 0.11f * static_cast<float>(i);
        out.push_back(A::Tri("Head", {u, -0.045f}, {0.08f, 0.1f}, WHITE, L_FACE_TOP, 180));
        out.push_back(A::Tri("Head", {u + 0.05f, -0.2f}, {0.07f, 0.08f}, WHITE, L_FACE_TOP));
    }
    // One layer above the teeth, so the tongue hangs over them.
    out.push_back(A::Pill("Head", {0.2f, -0.16f}, {0.4f, -0.36f}, 0.08f, Hex(0xE0405A), L_FACE_TOP + 1));
    ArmChain(arm, 0.26f, skin, skin, 0.24f, out);
    // The claws name the Hand bone, so they move with the hand; one layer above it keeps their
    // bases visible.
    out.push_back(A::Tri("Hand", {0.06f, -0.14f}, {0.1f, 0.16f}, WHITE, L_HAND + 1, 160));
    out.push_back(A::Tri("Hand", {0.14f, -0.08f}, {0.1f, 0.16f}, WHITE, L_HAND + 1, 140));
}

// Uses the same bones as the other two. The four mechanical arms belong to Body and have no bones
// of their own, so they move only as part of the body.
void BossArt::Docter(const Arm& arm, std::vector<FigurePart>& out) {
    const Color coat = Hex(0x3E6B48), skin = Hex(0xE7B48A), metal = Hex(0x8A9099), lens = Hex(0x61E8FF);
    // Four mechanical arms from the back, each with a claw.
    const Vec2 root{-0.25f, 1.6f};
    // Each row is one mechanical arm: its middle joint, then the claw.
    const Vec2 joints[4][2] = {{{-0.7f, 2.3f}, {-0.35f, 2.75f}},
                               {{-0.95f, 1.85f}, {-1.2f, 2.3f}},
                               {{-0.95f, 1.3f}, {-1.25f, 0.95f}},
                               {{-0.6f, 0.85f}, {-0.85f, 0.4f}}};
    for (const auto& j : joints) {
        out.push_back(A::Pill("Body", root, j[0], 0.11f, metal, L_BACK));
        out.push_back(A::Pill("Body", j[0], j[1], 0.09f, A::Shade(metal, 0.8f), L_BACK));
        // Drawn one layer above the segments to cover the seam where the two pills meet.
        out.push_back(A::Ellipse("Body", j[0], {0.14f, 0.14f}, A::Shade(metal, 0.6f), L_BACK + 1));
        out.push_back(A::Ellipse("Body", j[1], {0.2f, 0.2f}, Hex(0xD23A3A), L_BACK + 1));
    }
    // The hub goes over the spot where all four arms start, hiding their overlapping ends.
    out.push_back(A::Ellipse("Body", root, {0.34f, 0.34f}, A::Shade(metal, 0.7f), L_BACK + 2));
    // Legs, long coat, belly and harness.
    for (int near = 0; near < 2; ++near) {
        const float m = near ? 1.0f : -1.0f;
        out.push_back(A::Pill("Body", {0.1f * m, 1.0f}, {0.16f * m, 0.1f}, 0.2f,
                              near ? Hex(0x3A3A44) : Hex(0x2A2A32), L_LEG + near * 2));
        // As with the goblin's shoes, the toe offsets skip m so that both feet point forward.
        out.push_back(A::Pill("Body", {0.16f * m - 0.05f, 0.07f}, {0.16f * m + 0.14f, 0.06f}, 0.13f, INK,
                              L_LEG + near * 2 + 1));
    }
    out.push_back(A::Box("Body", {-0.03f, 1.2f}, {0.72f, 1.2f}, coat, L_TORSO, 3));
    out.push_back(A::Tri("Body", {-0.05f, 0.72f}, {0.86f, 0.4f}, coat, L_TORSO, 180));
    out.push_back(A::Ellipse("Body", {0.1f, 1.45f}, {0.6f, 0.75f}, Hex(0xC9B27A), L_TORSO + 1));
    out.push_back(A::Box("Body", {0.1f, 1.2f}, {0.62f, 0.1f}, metal, L_TORSO_TOP));
    // Head: round, balding, dark round glasses.
    out.push_back(A::Ellipse("Head", {0, 0.08f}, {0.56f, 0.56f}, skin, L_HEAD));
    out.push_back(A::Ellipse("Head", {-0.12f, 0.14f}, {0.3f, 0.4f}, Hex(0x4A3222), L_HEAD + 1));
    out.push_back(A::Ellipse("Head", {0.14f, 0.12f}, {0.17f, 0.15f}, INK, L_FACE));
    out.push_back(A::Ellipse("Head", {0.15f, 0.13f}, {0.06f, 0.05f}, WHITE.WithAlpha(0.6f), L_FACE_TOP));
    out.push_back(A::Ellipse("Head", {0.14f, -0.1f}, {0.2f, 0.08f}, Hex(0x4A3222), L_FACE));
    // The beam device held forward: a barrel with a glowing lens.
    ArmChain(arm, 0.17f, coat, skin, 0.17f, out);
    // The device is placed in the Hand bone's own space, so it follows the hand; the held layers
    // draw it over the fingers.
    out.push_back(A::Box("Hand", {0.12f, 0.02f}, {0.4f, 0.2f}, metal, L_HELD, 0));
    out.push_back(A::Box("Hand", {0.0f, 0.12f}, {0.16f, 0.08f}, A::Shade(metal, 0.65f), L_HELD + 1));
    // A half-transparent halo, with the smaller solid lens on the same centre one layer above.
    out.push_back(A::Ellipse("Hand", {0.34f, 0.02f}, {0.2f, 0.24f}, lens.WithAlpha(0.5f), L_HELD + 1));
    out.push_back(A::Ellipse("Hand", {0.34f, 0.02f}, {0.1f, 0.14f}, lens, L_HELD + 2));
}

}  // namespace game
