#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "kit/data/ResourceType.h"
#include "kit/helpers/DateTime.h"

namespace kit {

// The kit's stored data: every property reads or writes the preference store at each access.
// Writes of the level and the coin total also report a user property; the game plugs its
// analytics in through SetPropertyReporters (the kit does not depend on the game).
class SystemData {
public:
    static int Level();
    static void SetLevel(int value);
    static int CountTutorialFinish();
    static void SetCountTutorialFinish(int value);
    static int CountAppOpen();
    static void SetCountAppOpen(int value);
    static int CountOpenInOneDay();
    static void SetCountOpenInOneDay(int value);
    static DateTime LastOpenDate();
    static void SetLastOpenDate(const DateTime& value);
    static int Money();
    static void SetMoney(int value);

    static std::string GetResourceKey(ResourceType type);
    static int GetTotalResource(ResourceType type, int def);
    static void SetTotalResource(ResourceType type, int total);

    // Heard after a stored total of `type` changes, until the handle goes.
    using ResourceCallback = std::function<void()>;
    [[nodiscard]] static engine::Subscription RegisterResourceListener(ResourceType type, ResourceCallback callback);

    struct PropertyReporters {
        std::function<void(float)> maxLevel;  // "level_max"
        std::function<void(int)> totalMoney;  // "total_money"
    };
    static void SetPropertyReporters(PropertyReporters reporters);

    static bool GetBool(const char* key, bool def);
    static void SetBool(const char* key, bool value);

    static constexpr const char* KEY_LEVEL = "关卡";

private:
    static inline std::map<ResourceType, engine::Event<>>* s_listeners = nullptr;
    static inline PropertyReporters s_reporters;
};

}  // namespace kit
