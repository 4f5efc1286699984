#pragma once
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
class Object;
}  // namespace engine

namespace kit {

class DateTime;

class GameHelper {
public:
    // One shared wait object per duration, created on first request and kept for the process.
    static const engine::WaitForSeconds& WaitForSeconds(float time);
    static size_t WaitCacheSize();

    static engine::Quat RotateTowardsTargetOverTime(const engine::Transform* transform, engine::Vec3 targetPosition,
                                                    float speed);
    static std::string GetFormattedDateTimeFromSeconds(long seconds);
    static DateTime GetLastMonday();
    static engine::Vec2 FitSize(engine::Vec2 child, engine::Vec2 parent);
    static void CheckNull(const void* obj, std::string_view name);
    static void DestroyAllChildren(engine::Transform* parent);
};

}  // namespace kit
