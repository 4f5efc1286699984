/*
 * Turns a character's look (three colours, a pattern name and accessory names) into a list of flat
 * figure parts placed on named bones. Build copies the accessory names into flags, derives the
 * shades and limb colours, then runs the Builder's steps, which read that state and append parts
 * to the caller's list. What covers what is decided by the layer number of a part and not by the
 * order of the steps. Validate checks a look against the same name tables that Build reads, since
 * Build itself passes over unknown names silently.
 */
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
    // The wide gap up to L_LIMB leaves room for offsets: Back and the scarf use L_BACK + 1 to
    // L_BACK + 9, which still lies behind the limbs' layer. At LAYER_BIAS 0.0015, -40 gives a sort
    // offset of -0.06.
    L_BACK = -40,  // packs, wings, cloaks, tails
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
    // Hats stack their own details at + 1 to + 3 from here, so 23 to 25 are in use by head wear
    // too.
    L_HEADWEAR = 22,
    L_HELD = 25,
};

const Color SKIN = Hex(0xE9B48A);
const Color STEEL = Hex(0xC9D1DA);
const Color INK = Hex(0x161616);
const Color HAIR = Hex(0x4A2C1A);
const Color CREAM = Hex(0xF5F0E6);
const Color BRASS = Hex(0xC89B3C);

// Perceived brightness, weighted toward green as the eye is. For a grey it equals the channel
// value. Build uses it to choose between a light and a dark line colour.
float Luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Torso ellipse on the spine: bands across it follow its outline.
constexpr Vec2 TORSO_C{0, 0.1f};
// Full width and height, so the torso spans v from -0.11 to 0.31; Band measures against these same
// values.
constexpr Vec2 TORSO_S{0.30f, 0.42f};

// A name here passes Validate, but its drawing is a branch in Builder::Pattern. "plain" has no
// branch and so leaves the suit bare, as would a new name added here alone.
const std::vector<std::string_view> PATTERNS = {"plain",  "zip",    "stripes", "diamonds", "scales",
                                                "rivets", "facets", "cracks",  "patches",  "buttons"};
// The position of a name in this list is its index in Builder::has, which holds 64 flags, so the
// list must not grow beyond that. Reordering is harmless because flags are set and read through
// the same lookup.
const std::vector<std::string_view> ACCESSORIES = {
    "air hose",   "antenna",    "antennae",       "bamboo staff",     "boulder",
    "claw",       "crest",      "crystal spikes", "diving helmet",    "dome head",
    "eye stalks", "face",       "flower crown",   "forehead goggles", "headband",
    "jester hat", "kite wings", "ladle",          "lantern",          "leaf cloak",
    "moss",       "moth wings", "mushroom cap",   "neckerchief",      "plumed helm",
    "ponytail",   "rain hat",   "raincoat",       "round ears",       "round shield",
    "ruff",       "scarf",      "shell",          "spinner pack",     "tail",
    "toque",      "tv head"};

// Working state for one figure. Build creates it by listing values in member order, so moving or
// inserting a field among the references and colours means changing that list as well.
struct Builder {
    const CharacterAsset::Look& look;
    std::vector<FigurePart>& out;
    Color body, accent, eyes, dark, line;
    Color arms, legs, hands, feet;
    bool has[64] = {};

    bool Has(std::string_view name) const {
        // The match is exact, so "antenna" and "antennae" are separate items. A name that is
        // absent from ACCESSORIES yields false, which means a misspelt name in a step below
        // quietly draws nothing.
        for (size_t i = 0; i < ACCESSORIES.size(); ++i)
            if (ACCESSORIES[i] == name) return has[i];
        return false;
    }
    // Head wear that replaces the head and its eyes.
    bool HeadCovered() const {
        // This just makes Eyes stand back; Head still adds its ellipse, and the covers lie over
        // it. A closed helmet left out here would get mask eyes at layer 19, beneath its own shell
        // at 22.
        return Has("diving helmet") || Has("tv head") || Has("dome head") || Has("plumed helm");
    }
    void Add(const FigurePart& p) { out.push_back(p); }
    // A band across the torso at height v (spine space), clipped to the torso's outline.
    void Band(float v, float h, Color c, int layer = L_PATTERN) {
        // dv is the height as a fraction of the torso's half height, and sqrt(1 - dv * dv) is the
        // ellipse's relative width there. At v = 0.2, dv is 0.1 / 0.21 = 0.476, the root is 0.879
        // and the band is 0.3 * 0.879 * 0.97 = 0.256 wide, just inside the outline. At or beyond
        // the top and bottom there is no width left, and returning early also keeps the root's
        // argument positive.
        const float dv = (v - TORSO_C.y) / (TORSO_S.y * 0.5f);
        if (std::fabs(dv) >= 1) return;
        const float w = TORSO_S.x * std::sqrt(1 - dv * dv) * 0.97f;
        Add(A::Box("Spine", {TORSO_C.x, v}, {w, h}, c, layer));
    }

    void Limbs() {
        const bool claw = Has("claw");
        // Pass 0 builds the far (left) side and pass 1 the near (right) side. Limbs hang down from
        // their bone's origin, so turning the bone swings them about the shoulder or hip, and the
        // foot reaches toward +u, the facing.
        for (int near = 0; near < 2; ++near) {
            const char* arm = near ? "ArmR" : "ArmL";
            const char* leg = near ? "LegR" : "LegL";
            const float k = near ? 1.0f : 0.74f;  // the far side is in shade
            Add(A::Pill(leg, {0, 0}, {0, -0.36f}, 0.13f, A::Shade(legs, k), L_LIMB));
            Add(A::Pill(leg, {-0.01f, -0.41f}, {0.08f, -0.42f}, 0.12f, A::Shade(feet, k), L_LIMB_DETAIL));
            Add(A::Pill(arm, {0, 0}, {0, -0.28f}, 0.105f, A::Shade(arms, k), L_LIMB));
            // The claw takes the place of the near hand and is added on the same bone by Front.
            if (!(near && claw))
                Add(A::Ellipse(arm, {0, -0.32f}, {0.115f, 0.115f}, A::Shade(hands, k), L_LIMB_DETAIL));
        }
    }

    void Torso() {
        // The hips take the trouser colour so that the legs join without a seam; the torso, one
        // layer up, overlaps them.
        Add(A::Ellipse("Hips", {0, 0.02f}, {0.27f, 0.17f}, legs, L_HIPS));
        // A boulder body replaces the usual ellipse with a larger tilted one plus a dark and a
        // light lump for relief. Band still measures against TORSO_S, so stripes and belts keep
        // their normal width on it.
        if (Has("boulder")) {
            Add(A::Ellipse("Spine", {-0.01f, 0.1f}, {0.44f, 0.5f}, body, L_TORSO, 8));
            Add(A::Ellipse("Spine", {-0.12f, 0.24f}, {0.2f, 0.17f}, A::Shade(body, 0.85f), L_TORSO));
            Add(A::Ellipse("Spine", {0.1f, -0.04f}, {0.2f, 0.16f}, A::Shade(body, 1.12f), L_PATTERN));
            return;
        }
        Add(A::Ellipse("Spine", TORSO_C, TORSO_S, body, L_TORSO));
    }

    void Head() {
        if (Has("boulder")) {
            Add(A::Ellipse("Head", {0, 0.0f}, {0.44f, 0.34f}, A::Shade(body, 1.05f), L_HEAD, -6));
            Add(A::Ellipse("Head", {-0.1f, 0.09f}, {0.2f, 0.16f}, A::Shade(body, 0.88f), L_HEAD));
            return;
        }
        // The head has the suit's colour, as if hooded or masked; "face" lays a skin patch toward
        // the front and leaves the suit showing around it.
        Add(A::Ellipse("Head", {0, 0.02f}, {0.40f, 0.36f}, body, L_HEAD));
        if (Has("face")) Add(A::Ellipse("Head", {0.085f, -0.005f}, {0.25f, 0.27f}, SKIN, L_FACE, -8));
    }

    // Small eyes with a catch light; masked faces show them in their lens colour.
    void Eyes() {
        // Stalks carry their own eyeballs, added in HeadWear, and the covering helmets hide this
        // area.
        if (HeadCovered() || Has("eye stalks")) return;
        const bool face = Has("face");
        const Color iris = face ? eyes : A::Shade(eyes, 1.1f);
        // The far eye sits closer to the edge of the face and is drawn narrower below, which makes
        // the flat head look slightly turned to the viewer.
        const Vec2 nearC{0.12f, 0.035f}, farC{0.205f, 0.035f};
        if (!face) {
            // A mask's lenses: narrow and slanted, never round and white.
            Add(A::Ellipse("Head", nearC, {0.09f, 0.065f}, iris, L_EYE, 18));
            Add(A::Ellipse("Head", farC, {0.045f, 0.055f}, A::Shade(iris, 0.85f), L_EYE, 10));
            return;
        }
        Add(A::Ellipse("Head", nearC, {0.06f, 0.08f}, iris, L_EYE));
        Add(A::Ellipse("Head", farC, {0.04f, 0.07f}, iris, L_EYE));
        Add(A::Ellipse("Head", nearC + Vec2{0.012f, 0.018f}, {0.022f, 0.022f}, CREAM, L_EYE_TOP));
        // The brow over the near eye, in a darkened suit colour so that it stands out from the
        // skin.
        Add(A::Pill("Head", {0.1f, 0.1f}, {0.15f, 0.105f}, 0.018f, A::Shade(body, 0.6f), L_EYE_TOP));
    }

    // Adds the suit's markings. Limb markings go on the right arm or leg, the near ones, as the
    // far limbs are mostly hidden. An empty name or "plain" matches no branch and adds nothing.
    void Pattern(std::string_view p) {
        if (p == "zip") {
            Band(0.27f, 0.05f, accent);
            // The zip runs at u = 0.1, near the front edge, because the figure is seen from the
            // side.
            Add(A::Pill("Spine", {0.1f, 0.25f}, {0.1f, -0.07f}, 0.018f, line, L_PATTERN_TOP));
            Add(A::Box("Spine", {0.1f, 0.2f}, {0.03f, 0.045f}, A::Shade(accent, 1.3f), L_PATTERN_TOP));
            Add(A::Box("ArmR", {0, -0.24f}, {0.11f, 0.04f}, accent, L_LIMB_DETAIL));
            Add(A::Box("LegR", {0, -0.31f}, {0.135f, 0.05f}, accent, L_LIMB_DETAIL));
        } else if (p == "stripes") {
            for (float v : {-0.02f, 0.09f, 0.2f}) Band(v, 0.045f, accent);
            Add(A::Box("LegR", {0, -0.2f}, {0.135f, 0.04f}, accent, L_LIMB_DETAIL));
            Add(A::Box("ArmR", {0, -0.15f}, {0.11f, 0.035f}, accent, L_LIMB_DETAIL));
        } else if (p == "diamonds") {
            const Vec2 at[] = {
                {-0.07f, 0.2f}, {0.06f, 0.2f}, {0.0f, 0.07f}, {-0.07f, -0.05f}, {0.06f, -0.05f}};
            // A square of 0.085 turned by 45 degrees stands on its corner and measures 0.12 from
            // tip to tip.
            for (const Vec2& c : at) Add(A::Box("Spine", c, {0.085f, 0.085f}, accent, L_PATTERN, 45));
        } else if (p == "scales") {
            // A pale belly, the accent moved halfway to white, with darker scales on the back
            // half. The second column is shifted up by 0.03 to stagger them: the upper row sits at
            // (-0.09, 0.2) and (-0.015, 0.23).
            Add(A::Ellipse("Spine", {0.08f, 0.06f}, {0.11f, 0.3f}, A::Shade(accent, 1.5f), L_PATTERN));
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    Add(A::Ellipse("Spine", {-0.09f + 0.075f * c, 0.2f - 0.13f * r + 0.03f * c},
                                   {0.06f, 0.05f}, A::Shade(body, 0.72f), L_PATTERN));
            Add(A::Ellipse("LegR", {0, -0.15f}, {0.06f, 0.05f}, A::Shade(body, 0.72f), L_LIMB_DETAIL));
        } else if (p == "rivets") {
            Add(A::Box("Spine", {0.03f, 0.14f}, {0.2f, 0.17f}, accent, L_PATTERN, 4));
            Band(-0.02f, 0.025f, dark);
            for (const Vec2& c :
                 {Vec2{-0.03f, 0.2f}, Vec2{0.09f, 0.21f}, Vec2{-0.02f, 0.08f}, Vec2{0.1f, 0.08f}})
                Add(A::Ellipse("Spine", c, {0.025f, 0.025f}, STEEL, L_PATTERN_TOP));
            Add(A::Box("LegR", {0, -0.2f}, {0.14f, 0.06f}, accent, L_LIMB_DETAIL));
        } else if (p == "facets") {
            // Factors on both sides of 1 make neighbouring facets catch the light differently:
            // 1.45 goes 45 percent of the way to white, while 0.8 darkens by a fifth.
            static const float K[] = {1.25f, 0.8f, 1.45f, 0.95f};
            Add(A::Tri("Spine", {-0.05f, 0.2f}, {0.16f, 0.16f}, A::Shade(body, K[0]), L_PATTERN, 180));
            Add(A::Tri("Spine", {0.06f, 0.08f}, {0.16f, 0.2f}, A::Shade(accent, K[1]), L_PATTERN, 0));
            Add(A::Tri("Spine", {-0.06f, -0.03f}, {0.14f, 0.14f}, A::Shade(body, K[2]), L_PATTERN, 200));
            Add(A::Tri("Head", {0.0f, 0.05f}, {0.16f, 0.2f}, A::Shade(accent, K[3]), L_HEAD_PATTERN, 160));
        } else if (p == "cracks") {
            const Color crack = A::Shade(body, 0.5f);
            // The first two strokes share the point (-0.04, 0.16), so they read as one jagged
            // crack; move both ends together.
            Add(A::Pill("Spine", {0.02f, 0.3f}, {-0.04f, 0.16f}, 0.016f, crack, L_PATTERN_TOP));
            Add(A::Pill("Spine", {-0.04f, 0.16f}, {0.05f, 0.04f}, 0.016f, crack, L_PATTERN_TOP));
            Add(A::Pill("Head", {-0.16f, 0.05f}, {-0.05f, -0.02f}, 0.016f, crack, L_HEAD_PATTERN));
        } else if (p == "patches") {
            // Patch 0 surrounds the near eye and the smaller patch 1 the far one. L_EYE - 1 puts
            // them over the face but under the eyes.
            for (int i = 0; i < 2; ++i)
                Add(A::Ellipse("Head", {i ? 0.2f : 0.11f, 0.03f}, i ? Vec2{0.08f, 0.15f} : Vec2{0.15f, 0.17f},
                               accent, L_EYE - 1, i ? 12.0f : 25.0f));
            Band(0.22f, 0.09f, accent);
        } else if (p == "buttons") {
            // Two columns at u 0.02 and 0.10, in rows at v 0.2, 0.11 and 0.02.
            for (int i = 0; i < 3; ++i)
                for (int c = 0; c < 2; ++c)
                    Add(A::Ellipse("Spine", {0.02f + 0.08f * c, 0.2f - 0.09f * i}, {0.03f, 0.03f}, accent,
                                   L_PATTERN_TOP));
        }
    }

    void Back() {
        if (Has("spinner pack")) {
            // The crew's signature: a spool on the back with four jointed legs, folded like a spider's.
            const Color frame = A::Shade(accent, 0.55f), tip = A::Shade(accent, 1.2f);
            Add(A::Box("Spine", {-0.17f, 0.13f}, {0.1f, 0.24f}, frame, L_BACK + 6, 4));
            Add(A::Ellipse("Spine", {-0.2f, 0.15f}, {0.13f, 0.13f}, accent, L_BACK + 7));
            Add(A::Ellipse("Spine", {-0.2f, 0.15f}, {0.05f, 0.05f}, CREAM, L_BACK + 8));
            // The legs start at the spool's centre on a lower layer than the spool, which hides
            // where they meet. knees[i] and tips[i] belong to the same leg, and the two segments
            // share the knee point so that their round ends form the joint.
            const Vec2 hub{-0.2f, 0.15f};
            const Vec2 knees[] = {{-0.34f, 0.42f}, {-0.45f, 0.3f}, {-0.44f, 0.08f}, {-0.34f, -0.06f}};
            const Vec2 tips[] = {{-0.5f, 0.36f}, {-0.6f, 0.16f}, {-0.56f, -0.08f}, {-0.42f, -0.22f}};
            for (int i = 0; i < 4; ++i) {
                Add(A::Pill("Spine", hub, knees[i], 0.035f, frame, L_BACK + 2));
                Add(A::Pill("Spine", knees[i], tips[i], 0.028f, tip, L_BACK + 2));
            }
        }
        if (Has("moth wings")) {
            // Just the upper wing gets the 0.9 alpha. The lower one is shaded from accent itself,
            // since Shade carries over the alpha of the colour it is given.
            const Color w = accent.WithAlpha(0.9f);
            Add(A::Ellipse("Spine", {-0.26f, 0.26f}, {0.26f, 0.5f}, w, L_BACK, -35));
            Add(A::Ellipse("Spine", {-0.22f, 0.0f}, {0.2f, 0.3f}, A::Shade(accent, 0.8f), L_BACK, 30));
            Add(A::Ellipse("Spine", {-0.3f, 0.3f}, {0.09f, 0.09f}, eyes, L_BACK + 1));
        }
        if (Has("kite wings")) {
            // The sail is two triangles meeting at v = 0.19: the upper spans 0.36 plus or minus
            // 0.17, and the lower, turned by 180 degrees, 0.07 plus or minus 0.12. The spars
            // follow from this, one from 0.53 down to -0.05 and one across at 0.19, so resizing
            // the sail means moving them too.
            Add(A::Tri("Spine", {-0.22f, 0.36f}, {0.52f, 0.34f}, accent, L_BACK));
            Add(A::Tri("Spine", {-0.22f, 0.07f}, {0.52f, 0.24f}, A::Shade(accent, 0.75f), L_BACK, 180));
            Add(A::Pill("Spine", {-0.22f, 0.53f}, {-0.22f, -0.05f}, 0.02f, HAIR, L_BACK + 1));
            Add(A::Pill("Spine", {-0.48f, 0.19f}, {0.04f, 0.19f}, 0.02f, HAIR, L_BACK + 1));
        }
        if (Has("leaf cloak")) {
            const Color leaf = A::Shade(body, 0.75f);
            // Turning by about 180 degrees puts the broad edge at the shoulders and the point at
            // the bottom.
            Add(A::Tri("Spine", {-0.12f, -0.02f}, {0.34f, 0.62f}, leaf, L_BACK, 192));
            Add(A::Tri("Spine", {-0.2f, 0.02f}, {0.22f, 0.46f}, A::Shade(body, 1.15f), L_BACK + 1, 206));
        }
        if (Has("air hose")) {
            Add(A::Box("Spine", {-0.2f, 0.1f}, {0.12f, 0.3f}, BRASS, L_BACK + 1));
            Add(A::Pill("Spine", {-0.18f, 0.25f}, {-0.12f, 0.42f}, 0.045f, INK, L_BACK + 2));
        }
        if (Has("shell")) {
            // Unlike the other things worn on the back, the shell lies over the torso and its
            // pattern (layer 10 against 7 to 9) and wraps around the body's rear edge. Its grooves
            // are one layer higher.
            Add(A::Ellipse("Spine", {-0.15f, 0.1f}, {0.26f, 0.5f}, accent, L_PATTERN + 2, 6));
            for (float v : {0.22f, 0.08f, -0.06f})
                Add(A::Box("Spine", {-0.16f, v}, {0.22f, 0.022f}, A::Shade(accent, 0.7f), L_PATTERN_TOP + 2,
                           8));
        }
        if (Has("tail")) {
            // The tail hangs on the hips, so it does not follow the spine's bending. Its two
            // tapering pieces share the point (-0.3, -0.14).
            Add(A::Pill("Hips", {-0.1f, 0.0f}, {-0.3f, -0.14f}, 0.1f, body, L_BACK + 3));
            Add(A::Pill("Hips", {-0.3f, -0.14f}, {-0.5f, -0.1f}, 0.065f, body, L_BACK + 3));
            Add(A::Ellipse("Hips", {-0.52f, -0.09f}, {0.06f, 0.06f}, accent, L_BACK + 4));
        }
        if (Has("raincoat")) {
            const Color coat = A::Shade(body, 1.08f);
            // L_COAT is below the hips and torso but above the limbs' layer, so the coat shows as
            // a rim around the body and as a skirt over the legs. The fasteners use L_BELT to land
            // on top of the torso.
            Add(A::Box("Spine", {-0.02f, -0.13f}, {0.36f, 0.7f}, coat, L_COAT, 4));
            Add(A::Tri("Spine", {-0.08f, -0.38f}, {0.46f, 0.22f}, coat, L_COAT, 0));
            for (float v : {0.16f, 0.04f, -0.08f})
                Add(A::Box("Spine", {0.12f, v}, {0.05f, 0.022f}, accent, L_BELT));
        }
    }

    void HeadWear() {
        // Skipped for the hats and bands that cover the brow themselves. The rim's layer, 21, is
        // over the eyes and under other head wear.
        if (Has("face") && !Has("rain hat") && !Has("toque") && !Has("headband") && !Has("flower crown")) {
            // Hooded face: the hood's rim frames it.
            Add(A::Pill("Head", {0.03f, 0.15f}, {0.2f, 0.09f}, 0.05f, A::Shade(body, 0.8f), L_HEADWEAR - 1));
        }
        if (Has("ponytail")) {
            // The hair covers the top of the skin patch at layer 17 but stays under the eyes at
            // 19; the tail itself starts behind the head.
            Add(A::Ellipse("Head", {-0.02f, 0.1f}, {0.4f, 0.24f}, HAIR, L_FACE + 1, -10));
            Add(A::Pill("Head", {-0.17f, 0.1f}, {-0.3f, -0.12f}, 0.1f, HAIR, L_HEAD_BACK));
        }
        if (Has("forehead goggles")) {
            Add(A::Pill("Head", {-0.2f, 0.12f}, {0.12f, 0.14f}, 0.035f, INK, L_HEADWEAR));
            Add(A::Ellipse("Head", {0.1f, 0.145f}, {0.11f, 0.08f}, INK, L_HEADWEAR + 1));
            Add(A::Ellipse("Head", {0.1f, 0.145f}, {0.075f, 0.05f}, A::Shade(accent, 1.4f), L_HEADWEAR + 2));
        }
        if (Has("antennae"))
            for (int i = 0; i < 2; ++i) {
                // b is both the end of the stalk and the centre of its knob. The stalk is behind
                // the head, so its lower end is hidden, while the knob is in front.
                const Vec2 a{i ? 0.06f : -0.04f, 0.15f}, b{i ? 0.17f : 0.0f, i ? 0.36f : 0.4f};
                Add(A::Pill("Head", a, b, 0.02f, A::Shade(body, 0.6f), L_HEAD_BACK));
                Add(A::Ellipse("Head", b, {0.06f, 0.06f}, accent, L_HEADWEAR));
            }
        if (Has("rain hat")) {
            Add(A::Ellipse("Head", {-0.02f, 0.14f}, {0.4f, 0.2f}, accent, L_HEADWEAR));
            // The brim rises from 0.06 at the back to 0.11 at the front, leaving the eyes in view.
            Add(A::Pill("Head", {-0.27f, 0.06f}, {0.25f, 0.11f}, 0.05f, A::Shade(accent, 0.8f),
                        L_HEADWEAR + 1));
            Add(A::Tri("Head", {-0.24f, -0.02f}, {0.14f, 0.18f}, accent, L_HEADWEAR, 200));
        }
        if (Has("flower crown")) {
            const Vec2 at[] = {{-0.14f, 0.15f}, {-0.04f, 0.19f}, {0.07f, 0.18f}, {0.16f, 0.13f}};
            for (int i = 0; i < 4; ++i) {
                Add(A::Ellipse("Head", at[i], {0.075f, 0.075f}, i % 2 ? CREAM : accent, L_HEADWEAR));
                Add(A::Ellipse("Head", at[i], {0.03f, 0.03f}, Hex(0xF2C230), L_HEADWEAR + 1));
            }
        }
        if (Has("mushroom cap")) {
            Add(A::Box("Head", {0.0f, 0.1f}, {0.44f, 0.05f}, A::Shade(CREAM, 0.85f), L_HEADWEAR));
            Add(A::Ellipse("Head", {0.0f, 0.2f}, {0.72f, 0.34f}, accent, L_HEADWEAR + 1));
            for (const Vec2& c : {Vec2{-0.18f, 0.24f}, Vec2{0.02f, 0.3f}, Vec2{0.2f, 0.22f}})
                Add(A::Ellipse("Head", c, {0.09f, 0.07f}, CREAM, L_HEADWEAR + 2));
        }
        // The middle spike stands 0.02 higher, because (i == 1) counts as 1 there. The tilts run
        // 20, 8 and -4 degrees, fanning from back to front, and the bases are hidden behind the
        // head.
        if (Has("crest"))
            for (int i = 0; i < 3; ++i)
                Add(A::Tri("Head", {-0.14f + 0.1f * i, 0.19f + 0.02f * (i == 1)}, {0.09f, 0.16f}, accent,
                           L_HEAD_BACK, 20.0f - 12.0f * i));
        if (Has("diving helmet")) {
            // Shell, porthole ring, glass and glints climb one layer at a time. Glass of 0.22 in a
            // ring of 0.28 leaves a brass rim 0.03 wide. The glint in the eye colour stands in for
            // the eyes that Eyes leaves out.
            Add(A::Ellipse("Head", {0.0f, 0.03f}, {0.52f, 0.5f}, BRASS, L_HEADWEAR));
            Add(A::Ellipse("Head", {0.1f, 0.03f}, {0.28f, 0.28f}, A::Shade(BRASS, 0.6f), L_HEADWEAR + 1));
            Add(A::Ellipse("Head", {0.1f, 0.03f}, {0.22f, 0.22f}, Hex(0x1B3440), L_HEADWEAR + 2));
            Add(A::Ellipse("Head", {0.14f, 0.04f}, {0.04f, 0.05f}, eyes, L_HEADWEAR + 3));
            Add(A::Ellipse("Head", {0.06f, 0.09f}, {0.05f, 0.03f}, CREAM.WithAlpha(0.7f), L_HEADWEAR + 3));
            Add(A::Box("Head", {0.0f, -0.22f}, {0.38f, 0.08f}, A::Shade(BRASS, 0.8f), L_HEADWEAR));
        }
        if (Has("tv head")) {
            // Case and screen share the -3 degree tilt, so change both together. The boxes on the
            // screen are this head's eyes and mouth.
            Add(A::Box("Head", {0.02f, 0.03f}, {0.46f, 0.36f}, accent, L_HEADWEAR, -3));
            Add(A::Box("Head", {0.06f, 0.02f}, {0.34f, 0.26f}, Hex(0x0E2418), L_HEADWEAR + 1, -3));
            Add(A::Box("Head", {0.02f, 0.05f}, {0.06f, 0.06f}, eyes, L_HEADWEAR + 2));
            Add(A::Box("Head", {0.14f, 0.05f}, {0.06f, 0.06f}, eyes, L_HEADWEAR + 2));
            Add(A::Box("Head", {0.08f, -0.05f}, {0.14f, 0.025f}, A::Shade(eyes, 0.7f), L_HEADWEAR + 2));
        }
        if (Has("dome head")) {
            Add(A::Ellipse("Head", {0.0f, 0.06f}, {0.44f, 0.42f}, A::Shade(body, 1.1f), L_HEADWEAR));
            Add(A::Box("Head", {0.08f, 0.03f}, {0.3f, 0.11f}, INK, L_HEADWEAR + 1));
            Add(A::Ellipse("Head", {0.08f, 0.03f}, {0.05f, 0.05f}, eyes, L_HEADWEAR + 2));
            Add(A::Ellipse("Head", {0.19f, 0.03f}, {0.04f, 0.05f}, eyes, L_HEADWEAR + 2));
        }
        if (Has("antenna")) {
            Add(A::Pill("Head", {-0.04f, 0.2f}, {-0.1f, 0.4f}, 0.022f, INK, L_HEAD_BACK));
            Add(A::Ellipse("Head", {-0.1f, 0.41f}, {0.07f, 0.07f}, eyes, L_HEADWEAR));
        }
        if (Has("plumed helm")) {
            Add(A::Ellipse("Head", {0.0f, 0.03f}, {0.44f, 0.44f}, A::Shade(body, 1.15f), L_HEADWEAR));
            // The dark slits are all that shows of a face here, as this helm has no parts in the
            // eye colour.
            Add(A::Box("Head", {0.12f, 0.04f}, {0.2f, 0.035f}, INK, L_HEADWEAR + 1));
            Add(A::Box("Head", {0.13f, -0.06f}, {0.1f, 0.02f}, INK, L_HEADWEAR + 1));
            Add(A::Ellipse("Head", {-0.1f, 0.28f}, {0.14f, 0.3f}, accent, L_HEADWEAR + 1, 30));
            Add(A::Ellipse("Head", {-0.2f, 0.24f}, {0.12f, 0.24f}, A::Shade(accent, 0.8f), L_HEADWEAR, 50));
        }
        if (Has("eye stalks"))
            for (int i = 0; i < 2; ++i) {
                const Vec2 a{i ? 0.14f : 0.04f, 0.12f}, b{i ? 0.2f : 0.04f, i ? 0.28f : 0.32f};
                Add(A::Pill("Head", a, b, 0.03f, body, L_HEAD_BACK));
                Add(A::Ellipse("Head", b, {0.09f, 0.09f}, CREAM, L_HEADWEAR));
                // The pupil is shifted 0.02 toward the facing, so the stalks look ahead.
                Add(A::Ellipse("Head", b + Vec2{0.02f, 0}, {0.04f, 0.05f}, INK, L_HEADWEAR + 1));
            }
        if (Has("round ears"))
            for (int i = 0; i < 2; ++i)
                Add(A::Ellipse("Head", {i ? 0.07f : -0.11f, 0.18f}, {0.13f, 0.13f}, accent, L_HEAD_BACK));
        if (Has("jester hat")) {
            // The bells below sit on the tips of these triangles. The first apex is 0.15 from the
            // centre, and turned by 35 degrees it lands at (-0.196, 0.363), next to the bell at
            // (-0.2, 0.36). A change of size or angle here has to move the bell as well.
            Add(A::Tri("Head", {-0.11f, 0.24f}, {0.16f, 0.3f}, accent, L_HEADWEAR, 35));
            Add(A::Tri("Head", {0.07f, 0.24f}, {0.16f, 0.28f}, A::Shade(body, 1.1f), L_HEADWEAR, -30));
            Add(A::Box("Head", {-0.02f, 0.13f}, {0.4f, 0.06f}, A::Shade(accent, 0.7f), L_HEADWEAR + 1));
            Add(A::Ellipse("Head", {-0.2f, 0.36f}, {0.06f, 0.06f}, Hex(0xF2C230), L_HEADWEAR + 2));
            Add(A::Ellipse("Head", {0.15f, 0.36f}, {0.06f, 0.06f}, Hex(0xF2C230), L_HEADWEAR + 2));
        }
        if (Has("toque")) {
            Add(A::Box("Head", {0.0f, 0.24f}, {0.26f, 0.2f}, CREAM, L_HEADWEAR));
            Add(A::Ellipse("Head", {0.0f, 0.35f}, {0.36f, 0.17f}, CREAM, L_HEADWEAR));
            Add(A::Box("Head", {0.0f, 0.15f}, {0.3f, 0.045f}, A::Shade(CREAM, 0.85f), L_HEADWEAR + 1));
        }
        if (Has("headband")) {
            Add(A::Box("Head", {0.0f, 0.11f}, {0.41f, 0.05f}, accent, L_HEADWEAR));
            // Both loose ends start at the knot (-0.19, 0.11) behind the head; the lighter and
            // darker tones keep them apart.
            Add(A::Pill("Head", {-0.19f, 0.11f}, {-0.33f, 0.02f}, 0.035f, accent, L_HEADWEAR));
            Add(A::Pill("Head", {-0.19f, 0.11f}, {-0.32f, 0.1f}, 0.035f, A::Shade(accent, 0.8f), L_HEADWEAR));
        }
        if (Has("crystal spikes")) {
            Add(A::Tri("Head", {-0.04f, 0.22f}, {0.1f, 0.22f}, A::Shade(accent, 1.3f), L_HEAD_BACK, 5));
            Add(A::Tri("Head", {0.07f, 0.2f}, {0.08f, 0.16f}, accent, L_HEAD_BACK, -20));
            Add(A::Tri("Head", {-0.14f, 0.17f}, {0.08f, 0.16f}, A::Shade(accent, 0.8f), L_HEAD_BACK, 30));
            // This spike grows from the back. One layer under the torso, its base is hidden and
            // the point sticks out behind.
            Add(A::Tri("Spine", {-0.15f, 0.22f}, {0.08f, 0.2f}, A::Shade(accent, 1.15f), L_TORSO - 1, 55));
        }
        if (Has("moss")) {
            Add(A::Ellipse("Head", {-0.04f, 0.15f}, {0.3f, 0.1f}, accent, L_HEADWEAR, 6));
            Add(A::Ellipse("Spine", {-0.08f, 0.3f}, {0.2f, 0.08f}, accent, L_PATTERN_TOP));
        }
    }

    void Front() {
        if (Has("scarf")) {
            // The wrap lies over the suit's pattern, while the loose ends trail behind the body,
            // yet in front of a pack, whose highest layer is L_BACK + 8.
            Band(0.29f, 0.07f, accent, L_BELT);
            Add(A::Pill("Spine", {-0.1f, 0.29f}, {-0.3f, 0.21f}, 0.06f, accent, L_BACK + 9));
            Add(A::Pill("Spine", {-0.28f, 0.21f}, {-0.38f, 0.24f}, 0.05f, A::Shade(accent, 0.8f),
                        L_BACK + 9));
        }
        if (Has("neckerchief")) {
            Add(A::Tri("Spine", {0.07f, 0.25f}, {0.16f, 0.14f}, accent, L_BELT, 195));
            Add(A::Ellipse("Spine", {0.08f, 0.3f}, {0.06f, 0.05f}, A::Shade(accent, 0.8f), L_BELT_TOP));
        }
        if (Has("ruff"))
            for (int i = 0; i < 4; ++i)
                Add(A::Ellipse("Spine", {-0.12f + 0.08f * i, 0.3f}, {0.1f, 0.07f},
                               i % 2 ? CREAM : A::Shade(CREAM, 0.85f), L_BELT));
        if (Has("lantern")) {
            // Held things use the right arm's space, where the hand is centred at v = -0.32. The
            // handle starts just under it, and the see-through glow is the lowest layer, so the
            // lamp stays crisp.
            Add(A::Pill("ArmR", {0, -0.34f}, {0, -0.41f}, 0.014f, INK, L_HELD));
            Add(A::Ellipse("ArmR", {0, -0.48f}, {0.24f, 0.24f}, eyes.WithAlpha(0.3f), L_HELD));
            Add(A::Box("ArmR", {0, -0.48f}, {0.09f, 0.12f}, eyes, L_HELD + 1));
            Add(A::Box("ArmR", {0, -0.415f}, {0.11f, 0.025f}, INK, L_HELD + 2));
            Add(A::Box("ArmR", {0, -0.545f}, {0.11f, 0.025f}, INK, L_HELD + 2));
        }
        if (Has("claw")) {
            Add(A::Ellipse("ArmR", {0.02f, -0.38f}, {0.19f, 0.16f}, accent, L_HELD));
            // The two jaws point forward, one tilted up and one down, leaving the claw open.
            Add(A::Tri("ArmR", {0.12f, -0.35f}, {0.08f, 0.18f}, accent, L_HELD, -65));
            Add(A::Tri("ArmR", {0.1f, -0.45f}, {0.07f, 0.14f}, A::Shade(accent, 0.8f), L_HELD, -115));
        }
        if (Has("bamboo staff")) {
            const Color cane = Hex(0x7FB069);
            Add(A::Pill("ArmR", {-0.14f, -0.78f}, {0.1f, 0.18f}, 0.05f, cane, L_HELD));
            for (float t : {0.25f, 0.6f, 0.88f}) {
                // t is the fraction of the way up the staff, and (0.24, 0.96) is its end minus its
                // start. At t = 0.25 the joint lies at (-0.08, -0.54). The line passes close to
                // the hand, at about t = 0.48.
                const Vec2 c = Vec2{-0.14f, -0.78f} + (Vec2{0.24f, 0.96f}) * t;
                Add(A::Box("ArmR", c, {0.065f, 0.018f}, A::Shade(cane, 0.6f), L_HELD + 1, 14));
            }
        }
        if (Has("ladle")) {
            Add(A::Pill("ArmR", {0.0f, -0.3f}, {0.16f, -0.5f}, 0.025f, STEEL, L_HELD));
            Add(A::Ellipse("ArmR", {0.2f, -0.55f}, {0.12f, 0.09f}, STEEL, L_HELD, -30));
        }
        if (Has("round shield")) {
            Add(A::Ellipse("ArmR", {0.07f, -0.22f}, {0.3f, 0.3f}, accent, L_HELD));
            Add(A::Ellipse("ArmR", {0.07f, -0.22f}, {0.22f, 0.22f}, A::Shade(accent, 0.75f), L_HELD + 1));
            Add(A::Ellipse("ArmR", {0.07f, -0.22f}, {0.07f, 0.07f}, STEEL, L_HELD + 2));
        }
    }
};

}  // namespace

const std::vector<HeroLook::Bone>& HeroLook::Bones() {
    // The names must match the bone strings used by the parts above, because AddRenderers leaves
    // out a part whose bone it cannot find. Parents are listed before their children, so the rig
    // can be created in one pass. The list is built on the first call and shared afterwards.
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

// Stops at the first problem, checking the pattern before the accessories, and names the known
// values in the message. An empty pattern is accepted, as are repeated accessories. On success
// error is left as it was.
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

// An empty result means the look is valid; otherwise the message is prefixed with the file name.
std::string HeroLook::Problem(const CharacterAsset::Look& look, const std::string& file) {
    std::string error;
    return Validate(look, error) ? std::string() : file + ": " + error;
}

// Appends to out without clearing it, so parts already there are kept.
void HeroLook::Build(const CharacterAsset::Look& look, std::vector<FigurePart>& out) {
    Builder b{look, out, look.body, look.accent, look.eyes, {}, {}, {}, {}, {}, {}};
    for (const std::string& a : look.accessories)
        for (size_t i = 0; i < ACCESSORIES.size(); ++i)
            if (ACCESSORIES[i] == a) b.has[i] = true;
    b.dark = A::Shade(b.body, 0.55f);
    // The line has to contrast with the suit: a dark grey body of 0.2 gets a line of 0.56, and a
    // grey of 0.6 gets 0.27.
    b.line = Luma(b.body) < 0.25f ? A::Shade(b.body, 1.45f) : A::Shade(b.body, 0.45f);
    const std::string_view p = look.pattern;
    // Limb colours: most suits wear accent gloves and boots; harlequins split the legs.
    b.arms = b.legs = b.body;
    b.hands = b.feet = b.accent;
    // The defaults above are set first, so a branch changes just what differs. The colours must be
    // final before Limbs and Torso run, since they copy them into the parts.
    if (p == "patches") {
        b.arms = b.legs = b.accent;
    } else if (p == "diamonds") {
        b.legs = b.accent;
        b.hands = b.feet = b.body;
    } else if (p == "buttons") {
        b.legs = Hex(0x3A3A44);
        b.hands = b.feet = CREAM;
    } else if (p == "cracks" || p == "scales") {
        b.hands = b.feet = A::Shade(b.body, 0.8f);
    }
    out.reserve(out.size() + 64);
    b.Limbs();
    b.Torso();
    b.Head();
    b.Eyes();
    b.Pattern(p);
    b.Back();
    b.HeadWear();
    b.Front();
}

}  // namespace game
