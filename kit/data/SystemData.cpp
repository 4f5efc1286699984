#include "kit/data/SystemData.h"

#include "engine/platform/PlayerPrefs.h"

namespace kit {

using engine::PlayerPrefs;

int SystemData::Level() { return PlayerPrefs::GetInt(KEY_LEVEL, 1); }
void SystemData::SetLevel(int value) {
    if (s_reporters.maxLevel) s_reporters.maxLevel(static_cast<float>(value));
    PlayerPrefs::SetInt(KEY_LEVEL, value);
}

int SystemData::CountTutorialFinish() { return PlayerPrefs::GetInt("CountTutorialFinish", 0); }
void SystemData::SetCountTutorialFinish(int value) { PlayerPrefs::SetInt("CountTutorialFinish", value); }
int SystemData::CountAppOpen() { return PlayerPrefs::GetInt("CountAppOpen", 0); }
void SystemData::SetCountAppOpen(int value) { PlayerPrefs::SetInt("CountAppOpen", value); }
int SystemData::CountOpenInOneDay() { return PlayerPrefs::GetInt("CountOpenInOneDay", 0); }
void SystemData::SetCountOpenInOneDay(int value) { PlayerPrefs::SetInt("CountOpenInOneDay", value); }

DateTime SystemData::LastOpenDate() {
    std::string text = PlayerPrefs::GetString("LastOpenDate", "");
    if (text.empty()) return DateTime::MinValue();
    return DateTime::Parse(text).value_or(DateTime::MinValue());
}
void SystemData::SetLastOpenDate(const DateTime& value) { PlayerPrefs::SetString("LastOpenDate", value.ToString()); }

int SystemData::Money() { return GetTotalResource(ResourceType::Money, 0); }
void SystemData::SetMoney(int value) {
    if (s_reporters.totalMoney) s_reporters.totalMoney(value);
    SetTotalResource(ResourceType::Money, value);
}

std::string SystemData::GetResourceKey(ResourceType type) { return std::string("Resource_") + ResourceTypeName(type); }

int SystemData::GetTotalResource(ResourceType type, int def) { return PlayerPrefs::GetInt(GetResourceKey(type), def); }

void SystemData::SetTotalResource(ResourceType type, int total) {
    const std::string key = GetResourceKey(type);
    int before = PlayerPrefs::GetInt(key, 0);
    PlayerPrefs::SetInt(key, total);
    if (total == before || !s_listeners) return;
    auto it = s_listeners->find(type);
    if (it == s_listeners->end()) return;
    // Callbacks may register or remove listeners; go over the list as it was.
    std::vector<Listener> snapshot = it->second;
    for (auto& l : snapshot) l.callback();
}

void SystemData::RegisterResourceListener(ResourceType type, const void* owner, ResourceCallback callback) {
    if (!s_listeners) s_listeners = new std::map<ResourceType, std::vector<Listener>>();
    (*s_listeners)[type].push_back({owner, std::move(callback)});
}

void SystemData::RemoveResourceListener(ResourceType type, const void* owner) {
    if (!s_listeners) return;
    auto it = s_listeners->find(type);
    if (it == s_listeners->end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].owner == owner) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

void SystemData::SetPropertyReporters(PropertyReporters reporters) { s_reporters = std::move(reporters); }

bool SystemData::GetBool(const char* key, bool def) { return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1; }
void SystemData::SetBool(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace kit
