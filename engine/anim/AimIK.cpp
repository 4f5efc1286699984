/*
 * Solves a two-bone arm with the law of cosines and lays the result over the animated pose.
 * UpdateSolver first takes back its own last result, then records the animated local rotations,
 * has SolveTwoBone turn the bones in world space, and blends between the two by weight. Bones, tip
 * and target are looked up again on each solve: without a bone or the target nothing is solved,
 * without a tip the hand is the end.
 */
#include "engine/anim/AimIK.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float EPS = 1e-5f;

Vec3 AnyPerpendicular(Vec3 v) {
    Vec3 p = Vec3::Cross(v, std::fabs(v.x) < 0.9f ? Vec3::Right() : Vec3::Up());
    return p.Normalized();
}

}  // namespace

Quat AimIK::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Quat::Identity();
    const float d = Vec3::Dot(a, b);
    if (d > 1 - 1e-6f) return Quat::Identity();
    // Opposite directions have a zero cross product and so give no axis; a half turn about any
    // perpendicular does the job.
    if (d < -1 + 1e-6f) return Quat::AngleAxis(180, AnyPerpendicular(a));
    const Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, which normalise to the sine and
    // cosine of half the angle: at 90° both are 1 and become 0.707.
    return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Transform* AimIK::Get(const Ref<GameObject>& r) {
    GameObject* go = r.Get();
    return go ? go->transform() : nullptr;
}

void AimIK::SetBones(Transform* shoulder, Transform* elbow, Transform* hand, Transform* tip) {
    shoulder_ = shoulder ? shoulder->gameObject() : nullptr;
    elbow_ = elbow ? elbow->gameObject() : nullptr;
    hand_ = hand ? hand->gameObject() : nullptr;
    SetTip(tip);
    // The remembered rotations belong to the previous bones and must not be put back on these.
    wrote_ = false;
}

bool AimIK::SetBones(const Rig& rig, std::string_view shoulder, std::string_view elbow,
                     std::string_view hand) {
    Transform* s = rig.BoneTransform(shoulder);
    Transform* e = rig.BoneTransform(elbow);
    Transform* h = rig.BoneTransform(hand);
    if (!s || !e || !h) {
        Log::Warning("aim IK on '" + gameObject()->name + "': the rig lacks one of '" +
                     std::string(shoulder) + "', '" + std::string(elbow) + "', '" + std::string(hand) + "'");
        return false;
    }
    SetBones(s, e, h, Get(tip_));
    return true;
}

void AimIK::SetTip(Transform* tip) {
    tip_ = tip ? tip->gameObject() : nullptr;
}
void AimIK::SetTarget(Transform* target) {
    target_ = target ? target->gameObject() : nullptr;
}
Transform* AimIK::target() const {
    return Get(target_);
}

void AimIK::LateUpdate() {
    UpdateSolver();
}

void AimIK::UpdateSolver() {
    Transform* shoulder = Get(shoulder_);
    Transform* elbow = Get(elbow_);
    Transform* hand = Get(hand_);
    if (!shoulder || !elbow || !hand) return;
    // Done before the target and weight are checked, so a weight dropped to 0 gives the arm its
    // animated pose back. The bones are compared one by one, because animation may have rewritten
    // just one of them.
    if (wrote_) {
        if (shoulder->localRotation() == wroteShoulder_) shoulder->SetLocalRotation(animShoulder_);
        if (elbow->localRotation() == wroteElbow_) elbow->SetLocalRotation(animElbow_);
        wrote_ = false;
    }
    Transform* goal = Get(target_);
    const float w = Mathf::Clamp01(weight);
    if (!goal || w <= 0) return;
    animShoulder_ = shoulder->localRotation();
    animElbow_ = elbow->localRotation();
    Transform* tip = Get(tip_);
    SolveTwoBone(shoulder, elbow, tip ? tip : hand, goal->position(),
                 transform()->TransformDirection(bendNormal), bendToReach);
    if (w < 1) {
        shoulder->SetLocalRotation(Quat::Slerp(animShoulder_, shoulder->localRotation(), w));
        elbow->SetLocalRotation(Quat::Slerp(animElbow_, elbow->localRotation(), w));
    }
    wroteShoulder_ = shoulder->localRotation();
    wroteElbow_ = elbow->localRotation();
    wrote_ = true;
}

void AimIK::SolveTwoBone(Transform* shoulder, Transform* elbow, Transform* end, Vec3 target, Vec3 bendHint,
                         bool bendToReach) {
    const Vec3 s = shoulder->position();
    const Vec3 e = elbow->position();
    const Vec3 h = end->position();
    const Vec3 toTarget = target - s;
    const float dist = toTarget.Magnitude();
    const float a = (e - s).Magnitude(), b = (h - e).Magnitude();
    if (dist < EPS || a < EPS || b < EPS) return;
    const Vec3 u = toTarget / dist;
    if (!bendToReach) {
        shoulder->SetRotation(FromToRotation(h - s, toTarget) * shoulder->rotation());
        return;
    }
    // Keep the side the elbow bends to; fall back on the hint when the arm is straight.
    Vec3 n = Vec3::Cross(h - s, e - s);
    if (n.SqrMagnitude() < EPS * EPS) n = bendHint;
    n = n - u * Vec3::Dot(n, u);
    n = n.SqrMagnitude() < EPS * EPS ? AnyPerpendicular(u) : n.Normalized();
    const Vec3 v = Vec3::Cross(n, u);
    // Beyond reach the arm lies straight along the line; too close, it folds as far as it can.
    const float d = std::clamp(dist, std::fabs(a - b) + EPS, a + b);
    // Law of cosines for the angle at the shoulder: a = 3, b = 4 and d = 5 give cosA = 18 / 30 =
    // 0.6 and sinA = 0.8, which puts the elbow 1.8 along the line and 2.4 off it.
    const float cosA = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vec3 elbowGoal = s + (u * cosA + v * sinA) * a;
    shoulder->SetRotation(FromToRotation(e - s, elbowGoal - s) * shoulder->rotation());
    // Read again because turning the shoulder has carried the elbow and the end along.
    const Vec3 e1 = elbow->position();
    const Vec3 h1 = end->position();
    const Vec3 endGoal = s + u * d;
    elbow->SetRotation(FromToRotation(h1 - e1, endGoal - e1) * elbow->rotation());
}

}  // namespace engine
