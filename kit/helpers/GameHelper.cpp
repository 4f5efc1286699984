/*
 * Small helpers for scenes and UI, stateless apart from one cache: the wait objects, kept in a
 * function-local map for the whole process. The rotation helper makes a single step scaled by the
 * frame time, so it has to be called every frame. The Monday helper takes today from WorldTimeAPI,
 * not straight from the device.
 */
#include "kit/helpers/GameHelper.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "kit/debug/HBDebug.h"
#include "kit/helpers/DateTime.h"
#include "kit/helpers/WorldTimeAPI.h"

namespace kit {
namespace {

std::map<float, std::unique_ptr<engine::WaitForSeconds>>& WaitDictionary() {
    static std::map<float, std::unique_ptr<engine::WaitForSeconds>> d;
    return d;
}

}  // namespace

const engine::WaitForSeconds& GameHelper::WaitForSeconds(float time) {
    auto& d = WaitDictionary();
    auto it = d.find(time);
    // The map holds pointers and nothing is erased, so a returned reference stays valid as later
    // durations are added.
    if (it == d.end()) it = d.emplace(time, std::make_unique<engine::WaitForSeconds>(time)).first;
    return *it->second;
}

size_t GameHelper::WaitCacheSize() { return WaitDictionary().size(); }

engine::Quat GameHelper::RotateTowardsTargetOverTime(const engine::Transform* transform, engine::Vec3 targetPosition,
                                                     float speed) {
    engine::Vec3 d = targetPosition - transform->position();
    // A target at the transform's own position gives no direction to look in, so the rotation
    // stays as it is.
    if (d.SqrMagnitude() < 9.9999994e-11f) return transform->rotation();
    engine::Quat look = engine::Quat::LookRotation(d);
    return engine::Quat::Slerp(transform->rotation(), look, engine::Time::deltaTime() * speed);
}

std::string GameHelper::GetFormattedDateTimeFromSeconds(long seconds) {
    if (seconds <= 3600) return fmt::format("0:{:02}:{:02}", seconds / 60, seconds % 60);
    if (seconds <= 86400) return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return fmt::format("{:02}d {:02}:{:02}:{:02}", seconds / 86400, (seconds / 3600) % 24, (seconds / 60) % 60,
                       seconds % 60);
}

DateTime GameHelper::GetLastMonday() {
    DateTime now = WorldTimeAPI::CurrentDateTime();
    int d = now.DayOfWeek();
    // (d + 6) % 7 is the number of days since Monday: Monday (1) gives 0, Sunday (0) gives 6. The
    // result is one second past that midnight.
    return now.Date().AddDays(-((d + 6) % 7)).AddSeconds(1);
}

engine::Vec2 GameHelper::FitSize(engine::Vec2 child, engine::Vec2 parent) {
    float r = child.x / child.y;
    // A 200x100 child in a 100x100 parent has r = 2, above 1, so width limits it and it becomes
    // 100x50.
    if (r >= parent.x / parent.y) return {parent.x, parent.x / r};
    return {parent.y * r, parent.y};
}

void GameHelper::CheckNull(const void* obj, std::string_view name) {
    if (!obj) HBDebug::LogError(std::string(name) + " is null");
}

void GameHelper::DestroyAllChildren(engine::Transform* parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->children()) {
        child->gameObject()->SetActive(false);
        engine::Destroy(child->gameObject());
    }
}

}  // namespace kit
