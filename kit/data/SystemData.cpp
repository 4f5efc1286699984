/*
 * Reads and writes persistent values straight through PlayerPrefs, without keeping copies; the
 * shared state is just the reporters and the listener map. Money is an ordinary resource total, so
 * SetMoney ends in SetTotalResource and its listeners hear the change. Calling SetTotalResource
 * directly changes the same value but skips the money reporter.
 */
#include "kit/data/SystemData.h"

#include "engine/platform/PlayerPrefs.h"

namespace kit {

using engine::PlayerPrefs;

int SystemData::Level() { return PlayerPrefs::GetInt(KEY_LEVEL, 1); }
void SystemData::SetLevel(int value) {
    // The reporter is optional and runs on every call, before the write, even if the level is
    // unchanged.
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
    // A date that cannot be parsed is treated like one never stored: both give MinValue.
    return DateTime::Parse(text).value_or(DateTime::MinValue());
}
void SystemData::SetLastOpenDate(const DateTime& value) { PlayerPrefs::SetString("LastOpenDate", value.ToString()); }

int SystemData::Money() { return GetTotalResource(ResourceType::Money, 0); }
void SystemData::SetMoney(int value) {
    if (s_reporters.totalMoney) s_reporters.totalMoney(value);
    SetTotalResource(ResourceType::Money, value);
}

// Money gives "Resource_Money". Saved totals are found by this text, so changing it would orphan
// them.
std::string SystemData::GetResourceKey(ResourceType type) { return std::string("Resource_") + ResourceTypeName(type); }

int SystemData::GetTotalResource(ResourceType type, int def) { return PlayerPrefs::GetInt(GetResourceKey(type), def); }

void SystemData::SetTotalResource(ResourceType type, int total) {
    const std::string key = GetResourceKey(type);
    // The old total has to be read before the write, or there would be nothing to compare with.
    int before = PlayerPrefs::GetInt(key, 0);
    PlayerPrefs::SetInt(key, total);
    // Writing the same total stays silent. A missing key counts as 0, so a first write of 0
    // notifies nobody.
    if (total == before || !s_listeners) return;
    auto it = s_listeners->find(type);
    if (it == s_listeners->end()) return;
    // Runs after the write, so a callback that reads the total gets the new one.
    it->second.Invoke();
}

engine::Subscription SystemData::RegisterResourceListener(ResourceType type, ResourceCallback callback) {
    // Never freed: handles held by components may outlive any owner of the map at exit.
    if (!s_listeners) s_listeners = new std::map<ResourceType, engine::Event<>>();
    // The first registration for a type creates its event; the caller must keep the returned
    // handle to go on listening.
    return (*s_listeners)[type].AddListener(std::move(callback));
}

void SystemData::SetPropertyReporters(PropertyReporters reporters) { s_reporters = std::move(reporters); }

// Stored as 0 or 1; a stored number other than 1 reads as false.
bool SystemData::GetBool(const char* key, bool def) { return PlayerPrefs::GetInt(key, def ? 1 : 0) == 1; }
void SystemData::SetBool(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace kit
