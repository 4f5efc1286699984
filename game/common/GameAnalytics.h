#pragma once
#include <string>

#include "sdk/analytics/AnalyticsParam.h"

namespace game {

// The game's only way to report play: one operation per event, parameters in a fixed order.
class GameAnalytics {
public:
    static void LogLevelStart(int level, const std::string& skin);
    // `method` empty means the hero never died: the parameter goes out without a value.
    static void LogLevelEnd(int level, const std::string& method, bool pass, int timeSpent);
    static void LogPlayerDie(int level, float x, float y, const std::string& skin);
    static void LogLevelFail(int level, const std::string& method);
    static void LogClickButton(const std::string& btnName);
    static void LogPopupAppear(const std::string& popupName);
    static void LogEarnVirtualCurrency(const std::string& from, int value);
    static void LogSpendVirtualCurrency(const std::string& itemName, int value);

    static void LogMaxLevelProperty(float level);
    static void LogTotalMoneyProperty(int total);
    static void LogTotalPlaysProperty(int total);
    static void LogLastScenariosProperty(const std::string& name);

    // Hooks the stored-data layer's property reports up to these operations.
    static void Install();

private:
    static void LogAnalyticsEvent(const std::string& name, const sdk::AnalyticsParams& params);
    static void LogUserProperty(const std::string& name, const std::string& value);
};

}  // namespace game
