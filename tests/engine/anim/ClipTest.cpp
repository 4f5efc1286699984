/*
 * Checks that clip and controller JSON is read into curves, events and states, that bad input is
 * reported by field, and that curves sample to the right pose. Most tests send text through Parse,
 * which gives no clip and fills the error string when the text is refused. The sampling test then
 * picks a bone's curve with Curve and lets Sample write into a BonePose. The library test works on
 * content files and on a cache shared by the whole process, so it empties that cache first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipReader.h"

using namespace engine;

namespace {

// Covers the accepted forms in one clip: plain key lists, a track object with its own
// interpolation, euler and quat keys, and events written out of time order. The reading and
// sampling tests both take their expected numbers from it, so a changed key means changed
// expectations there.
const char* GOOD = R"({
  "version": 1, "name": "Swing", "length": 2.0, "loop": true,
  "bones": {
    "Arm": {
      "position": [{"t": 0, "value": [0, 0, 0]}, {"t": 2, "value": [2, 4, 0]}],
      "rotation": [{"t": 0, "euler": [0, 0, 0]}, {"t": 2, "euler": [0, 0, 360]}],
      "scale": {"interpolation": "smooth", "keys": [{"t": 0, "value": [1, 1, 1]}, {"t": 2, "value": [3, 3, 3]}]}
    },
    "Hand": {"rotation": [{"t": 0, "quat": [0, 0, 0, 1]}, {"t": 1, "quat": [0, 0, -0.7071068, -0.7071068]}]}
  },
  "events": [{"time": 0.75, "function": "B"}, {"time": 0.25, "function": "A", "argument": "x"}]
})";

// The path is only a label for messages; the bad-file test expects each error to start with it.
std::shared_ptr<AnimationClip> Parse(const std::string& text, std::string& error) {
    return ClipReader::ParseClip(text, "clips/swing.json", error);
}

// The result points into the clip, which must outlive it. An unknown bone gives an empty curve
// instead of a failure; it is static so that the reference stays valid after the return.
const BoneCurve& Curve(const AnimationClip& c, const std::string& bone) {
    for (auto& cv : c.curves)
        if (cv.bone == bone) return cv;
    static BoneCurve none;
    return none;
}

}  // namespace

TEST(ClipReading, ReadsEveryField) {
    std::string error;
    auto clip = Parse(GOOD, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Swing");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 2u);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].function, "A");  // sorted by time
    EXPECT_EQ(clip->events[0].argument, "x");
    // Event B has no argument in the text, so the optional field reads as empty.
    EXPECT_EQ(clip->events[1].argument, "");
}

// Each row gives a text and the field its error must name. Nested fields are joined with dots and
// list entries carry a zero-based index, so the second position key's time is
// bones.Arm.position[1].t. Text that is not JSON has no field to name and reports (file).
TEST(ClipReading, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"{not json", "(file)"},
        {R"({"name": "a", "length": 1})", "version"},
        {R"({"version": 9, "name": "a", "length": 1})", "version"},
        {R"({"version": 1, "length": 1})", "name"},
        {R"({"version": 1, "name": "a"})", "length"},
        {R"({"version": 1, "name": "a", "length": 0})", "length"},
        {R"({"version": 1, "name": "a", "length": 1, "loop": "yes"})", "loop"},
        {R"({"version": 1, "name": "a", "length": 1, "bones": {"Arm": {"positon": []}}})",
         "bones.Arm.positon"},
        {R"({"version": 1, "name": "a", "length": 1, "bones": {"Arm": {"position": []}}})",
         "bones.Arm.position"},
        {R"({"version": 1, "name": "a", "length": 1,
             "bones": {"Arm": {"position": [{"t": 0.5, "value": [0,0,0]}, {"t": 0.2, "value": [0,0,0]}]}}})",
         "bones.Arm.position[1].t"},
        {R"({"version": 1, "name": "a", "length": 1, "bones": {"Arm": {"scale": [{"t": 3, "value": [1,1,1]}]}}})",
         "bones.Arm.scale[0].t"},
        {R"({"version": 1, "name": "a", "length": 1, "bones": {"Arm": {"position": [{"t": 0, "value": [1,2]}]}}})",
         "bones.Arm.position[0].value"},
        {R"({"version": 1, "name": "a", "length": 1,
             "bones": {"Arm": {"rotation": [{"t": 0, "euler": [0,0,0]}, {"t": 1, "quat": [0,0,0,1]}]}}})",
         "bones.Arm.rotation[1]"},
        {R"({"version": 1, "name": "a", "length": 1, "bones": {"Arm": {"rotation": [{"t": 0, "quat": [0,0,0,0]}]}}})",
         "bones.Arm.rotation[0].quat"},
        {R"({"version": 1, "name": "a", "length": 1,
             "bones": {"Arm": {"rotation": {"interpolation": "cubic", "keys": [{"t": 0, "euler": [0,0,0]}]}}}})",
         "bones.Arm.rotation.interpolation"},
        {R"({"version": 1, "name": "a", "length": 1, "events": [{"time": 1.5, "function": "F"}]})",
         "events[0].time"},
        {R"({"version": 1, "name": "a", "length": 1, "events": [{"time": 0.5}]})", "events[0].function"},
        {R"({"version": 1, "name": "a", "length": 1, "events": [{"time": 0.5, "function": "F", "argument": 3}]})",
         "events[0].argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        // Searching backwards from position 0 matches only at the very start. The closing colon
        // makes the field exact: without it, bones.Arm.position would also accept an error about
        // bones.Arm.position[0].
        EXPECT_EQ(error.rfind(std::string("clips/swing.json: ") + c.field + ":", 0), 0u)
            << "got: " << error << "\nfor: " << c.text;
    }
}

TEST(ClipReading, MissingFileAndBadControllerAreReported) {
    std::string error;
    EXPECT_FALSE(ClipReader::ReadClip("/nonexistent/clip.json", error));
    EXPECT_NE(error.find("/nonexistent/clip.json"), std::string::npos);

    // Finds no clip, so the controller's error must come from the failed lookup and name the state
    // that asked for it.
    auto lookup = [](std::string_view id, std::string& err) -> std::shared_ptr<const AnimationClip> {
        err = "no such clip " + std::string(id);
        return nullptr;
    };
    EXPECT_FALSE(ClipReader::ParseController(R"({"version": 1, "states": {"Rig|Idle": "idle"}})", "c.json",
                                             lookup, error));
    EXPECT_EQ(error.rfind("c.json: states.Rig|Idle:", 0), 0u) << error;
    // An empty state list is refused as well, and with no state to blame the error stops at
    // states.
    EXPECT_FALSE(ClipReader::ParseController(R"({"version": 1, "states": {}})", "c.json", lookup, error));
    EXPECT_EQ(error.rfind("c.json: states:", 0), 0u) << error;
}

TEST(ClipLibrary, LoadsContentOnceAndSharesIt) {
    // The library is shared by the process, and the clip count below is only right when it starts
    // out empty.
    AnimationLibrary::Clear();
    auto controller = AnimationLibrary::Controller("test_arm");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->defaultState, "Armature|Wave");
    const int wave = controller->FindState("Armature|Wave");
    ASSERT_GE(wave, 0);
    EXPECT_EQ(controller->State(wave).clip, AnimationLibrary::Clip("test/wave"));  // one copy
    // Taken after test/wave was requested a second time by id, so a repeated load that added an
    // entry would show here.
    EXPECT_EQ(AnimationLibrary::LoadedClipCount(), 2u);
    EXPECT_EQ(AnimationLibrary::Controller("test_arm"), controller);

    std::string error;
    // An id with parent-folder steps is refused for its form, while a well-formed id without a
    // file gets an error that names the file.
    EXPECT_FALSE(AnimationLibrary::Clip("../../etc/passwd", error));
    EXPECT_NE(error.find("not a clip id"), std::string::npos);
    EXPECT_FALSE(AnimationLibrary::Clip("test/none", error));
    EXPECT_NE(error.find("test/none.json"), std::string::npos);
}

TEST(ClipSampling, InterpolatesBetweenKeys) {
    std::string error;
    auto clip = Parse(GOOD, error);
    ASSERT_TRUE(clip) << error;
    const BoneCurve& arm = Curve(*clip, "Arm");
    BonePose p;
    // 0.5 is a quarter of the way from key 0 to key 2, so (0,0,0) to (2,4,0) gives (0.5,1,0).
    arm.Sample(0.5f, p);
    EXPECT_NEAR(p.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
    // Euler keys 0 -> 360 turn a full circle: a quarter of the way is 90 degrees.
    EXPECT_NEAR(p.rotation.EulerAngles().z, 90.0f, 1e-3f);
    // Blending the two end orientations would show no turn at all, because 0 and 360 degrees are
    // the same orientation; the angles themselves have to be interpolated.
    arm.Sample(1.5f, p);
    EXPECT_NEAR(p.rotation.EulerAngles().z, 270.0f, 1e-3f);
    // Smooth keys ease: a quarter of the time covers less than a quarter of the way, half meets half.
    arm.Sample(0.5f, p);
    // Linear keys would give exactly 1 + 0.25 * 2 = 1.5 here.
    EXPECT_LT(p.scale.x, 1.5f);
    arm.Sample(1.0f, p);
    EXPECT_NEAR(p.scale.x, 2.0f, 1e-5f);
    // Outside the keys the ends hold.
    arm.Sample(5.0f, p);
    EXPECT_NEAR(p.position.x, 2.0f, 1e-5f);

    // Euler keys on several axes compose like Quat::Euler.
    std::string err;
    auto tilted = Parse(R"({"version": 1, "name": "T", "length": 1,
        "bones": {"Arm": {"rotation": [{"t": 0, "euler": [30, 45, 60]}]}}})",
                        err);
    ASSERT_TRUE(tilted) << err;
    BonePose q;
    tilted->curves[0].Sample(0, q);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::fabs(Quat::Dot(q.rotation, Quat::Euler(30, 45, 60))), 1.0f, 1e-5f);

    // The second quaternion key was on the far hemisphere; the blend still goes the short way (45 deg, not
    // 135).
    BonePose h;
    Curve(*clip, "Hand").Sample(0.5f, h);
    EXPECT_NEAR(h.rotation.EulerAngles().z, 45.0f, 1e-2f);
}
