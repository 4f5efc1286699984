/*
 * Turns game happenings into named analytics events and user properties. The public operations
 * build the parameters and pass through two private helpers, which hand them to the cloud service
 * manager, so a change of backend touches only those two. The event, parameter and property names
 * are what the reports are keyed by, so changing one splits its history.
 */
#include "game/common/GameAnalytics.h"

#include <fmt/format.h>

#include <cmath>

#include "kit/data/SystemData.h"
#include "sdk/analytics/CloudServiceManager.h"

namespace game {

using sdk::AnalyticsParam;

// Flags are sent as capitalised text, not as numbers or JSON booleans.
static const char* BoolText(bool b) { return b ? "True" : "False"; }

void GameAnalytics::LogLevelStart(int level, const std::string& skin) {
    LogAnalyticsEvent("level_start", {{"level", level}, {"skin", skin}});
}

void GameAnalytics::LogLevelEnd(int level, const std::string& method, bool pass, int timeSpent) {
    sdk::AnalyticsParams p;
    p.emplace_back("level", level);
    // The parameter is still added when there is no method, so the event keeps the same four
    // parameters in the same order.
    if (method.empty())
        p.emplace_back("method", std::monostate{});
    else
        p.emplace_back("method", method);
    p.emplace_back("pass", BoolText(pass));
    // Sent as text, while `level` goes out as a number.
    p.emplace_back("time_spent", std::to_string(timeSpent));
    LogAnalyticsEvent("level_end", p);
}

// Coordinates are cut toward zero, so 12.9 is sent as 12 and -3.7 as -3; nearby deaths then share
// a value.
void GameAnalytics::LogPlayerDie(int level, float x, float y, const std::string& skin) {
    LogAnalyticsEvent("player_die", {{"level", level},
                                     {"x_position", static_cast<double>(std::trunc(x))},
                                     {"y_position", static_cast<double>(std::trunc(y))},
                                     {"skin", skin}});
}

void GameAnalytics::LogLevelFail(int level, const std::string& method) {
    LogAnalyticsEvent("level_failed", {{"level", level}, {"method", method}});
}

void GameAnalytics::LogClickButton(const std::string& btnName) { LogAnalyticsEvent("button_click", {{"name", btnName}}); }

void GameAnalytics::LogPopupAppear(const std::string& popupName) {
    LogAnalyticsEvent("popup_appear", {{"name", popupName}});
    // A popup also becomes the player's last-scenario property, replacing the previous one.
    LogLastScenariosProperty(popupName);
}

void GameAnalytics::LogEarnVirtualCurrency(const std::string& from, int value) {
    // Zero earnings send nothing; spending below has no such test, so a cost of 0 is reported.
    if (value == 0) return;
    LogAnalyticsEvent("earn_virtual_currency", {{"from", from}, {"value", value}});
}

void GameAnalytics::LogSpendVirtualCurrency(const std::string& itemName, int value) {
    LogAnalyticsEvent("spend_virtual_currency", {{"item_name", itemName}, {"value", value}});
}

// Always one decimal place: level 12 is sent as "12.0".
void GameAnalytics::LogMaxLevelProperty(float level) { LogUserProperty("level_max", fmt::format("{:.1f}", level)); }
void GameAnalytics::LogTotalMoneyProperty(int total) { LogUserProperty("total_money", std::to_string(total)); }
void GameAnalytics::LogTotalPlaysProperty(int total) { LogUserProperty("total_playing", std::to_string(total)); }
void GameAnalytics::LogLastScenariosProperty(const std::string& name) { LogUserProperty("last_scenarios", name); }

void GameAnalytics::Install() {
    // The reporters are given by position, the level one first and the money one second. Their
    // parameter types differ (float and int), so keep this order in step with the receiving
    // struct.
    kit::SystemData::SetPropertyReporters({&GameAnalytics::LogMaxLevelProperty, &GameAnalytics::LogTotalMoneyProperty});
}

void GameAnalytics::LogAnalyticsEvent(const std::string& name, const sdk::AnalyticsParams& params) {
    sdk::CloudServiceManager::Instance().LogEvent(name, params);
}

void GameAnalytics::LogUserProperty(const std::string& name, const std::string& value) {
    sdk::CloudServiceManager::Instance().SetUserProperty(name, value);
}

}  // namespace game
