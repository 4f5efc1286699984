/*
 * Holds the ad unit ids and service settings and decides which id a caller gets. LoadFromFile
 * fills the authored fields from the settings file, while ParseAdSettings fills the dynamic ones
 * from a runtime-data reply, either fresh or unscrambled from the cache by LoadCachedDynamicID.
 * The getters then prefer a non-empty dynamic id over the authored one. LoadFromFile must come
 * before LoadCachedDynamicID, because the code that unscrambles the cache is itself a setting.
 */
#include "sdk/config/HarbitonAppSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonFile.h"
#include "sdk/config/HarbitonAppSettingUtils.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/HDebug.h"

namespace sdk {
namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Lookup(const AdUnitDictionary& dyn, const AdUnitDictionary& authored,
                   const std::string& placement) {
    // Only the placement is lowered here; ParseAdUnitDictionary keeps keys as spelled, so the maps
    // need lower-case keys. "Home" finds an entry "home".
    const std::string key = Lower(placement);
    // An empty dynamic id counts as absent, so a blank in the reply falls through to the authored
    // id. A placement in neither map gives an empty text.
    if (auto it = dyn.find(key); it != dyn.end() && !it->second.empty()) return it->second;
    if (auto it = authored.find(key); it != authored.end()) return it->second;
    return {};
}

// Reads a text member; a present member of another type is an error naming the field.
bool Text(const nlohmann::json& obj, const char* field, std::string& out, const std::string& where,
          bool& ok) {
    // A null member is treated like a missing one: no error, and out keeps its value. ok is only
    // ever cleared here, so one flag can collect the outcome of many calls.
    auto it = obj.find(field);
    if (it == obj.end() || it->is_null()) return false;
    if (!it->is_string()) {
        // The message names the field but not its value, as some of these fields are secrets.
        HDebug::LogError(where + ": field \"" + field + "\" must be a text");
        ok = false;
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string HarbitonAppSettings::NativeId(const std::string& placement) const {
    return Lookup(dynamicNativeIds, backupNativeIds, placement);
}

std::string HarbitonAppSettings::ImmersiveId(const std::string& placement) const {
    return Lookup(dynamicImmersiveIds, backupImmersiveIds, placement);
}

std::string HarbitonAppSettings::AttributionToken(const std::string& eventName) const {
    // Event names are matched exactly, case included, unlike placements. An event without a token
    // gives an empty text.
    auto it = attributionEventTokens.find(eventName);
    return it == attributionEventTokens.end() ? std::string() : it->second;
}

bool HarbitonAppSettings::ParseAdSettings(const std::string& json) {
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // before a dynamic field is touched.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        HDebug::LogError("runtime data is " + engine::JsonFile::Why(json) +
                         "; keeping the ad unit ids in force");
        return false;
    }
    // The member names are the endpoint's reply format.
    const nlohmann::json empty = nlohmann::json::object();
    // The contains test comes first because operator[] on a non-const object would insert a
    // missing member. Both references point into j or empty, so those two must outlive them.
    const nlohmann::json& second = j.contains("admob") && j["admob"].is_object() ? j["admob"] : empty;
    const nlohmann::json& third = j.contains("yandex") && j["yandex"].is_object() ? j["yandex"] : empty;
    // Unlike Text, this accepts a missing or wrongly typed member silently and yields an empty id,
    // which makes the getters use the authored one.
    auto text = [](const nlohmann::json& o, const char* k) {
        auto it = o.find(k);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Each dynamic field is overwritten, not merged: an id missing from this reply does not
    // survive from an earlier one.
    dynamicAppOpenId = text(second, "appOpen");
    dynamicBannerId = text(second, "banner");
    dynamicInterstitialId = text(second, "interstitial");
    dynamicRewardedId = text(second, "rewarded");
    dynamicRewardedInterstitialId = text(second, "rewardedInterstitial");
    dynamicMrecId = text(second, "mrec");
    dynamicNativeOverlayId = text(second, "nativeOverlay");
    dynamicNativeIds = HarbitonAppSettingUtils::ParseAdUnitDictionary(second.value("nativeAd", empty));
    dynamicImmersiveIds = HarbitonAppSettingUtils::ParseAdUnitDictionary(second.value("immersiveAd", empty));
    dynamicThirdSourceAppOpenId = text(third, "appOpen");
    return true;
}

void HarbitonAppSettings::LoadCachedDynamicID() {
    const std::string cached = HBTData::RuntimeDynamicIDs();
    if (cached.empty()) return;
    std::string json;
    // This has to be the code the download was scrambled with; HarbitonSDK::RefreshDynamicIds
    // passes runtimeCodeAndroid as well.
    if (!HarbitonAppSettingUtils::Unscramble(cached, runtimeCodeAndroid, json)) {
        HDebug::LogWarning("the cached runtime ad ids are unreadable; using the authored ids");
        return;
    }
    // The result can be ignored: on bad text ParseAdSettings logs the error and leaves the ids as
    // they were.
    ParseAdSettings(json);
}

bool HarbitonAppSettings::LoadFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        HDebug::LogWarning("no app settings at " + path + "; ads and services run with empty ids");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        HDebug::LogError(path + ": " + engine::JsonFile::Why(ss.str()));
        return false;
    }
    // Reading goes on after a bad field, so one run logs the errors of all checked fields. The
    // good fields are applied even when the result is false.
    bool ok = true;
    const nlohmann::json empty = nlohmann::json::object();
    // Returns a reference into j or to empty, never a temporary. A missing section reads as an
    // empty object, so its fields are simply absent; a section of another type also clears ok.
    auto section = [&](const char* name) -> const nlohmann::json& {
        auto it = j.find(name);
        if (it == j.end()) return empty;
        if (!it->is_object()) {
            HDebug::LogError(path + ": field \"" + name + "\" must be an object");
            ok = false;
            return empty;
        }
        return *it;
    };
    Text(j, "androidAppSecret", AndroidAppSecret, path, ok);
    Text(j, "iosAppSecret", IOSAppSecret, path, ok);
    Text(j, "runtimeUrlAndroid", runtimeUrlAndroid, path, ok);
    Text(j, "runtimeUrlIOS", runtimeUrlIOS, path, ok);
    Text(j, "runtimeCodeAndroid", runtimeCodeAndroid, path, ok);
    Text(j, "runtimeCodeIOS", runtimeCodeIOS, path, ok);
    Text(j, "crossPromotionHost", crossPromotionHost, path, ok);
    Text(j, "remoteConfigUrl", remoteConfigUrl, path, ok);
    Text(j, "analyticsCollectorUrl", analyticsCollectorUrl, path, ok);

    const nlohmann::json& attribution = section("attribution");
    const std::string where = path + " attribution";
    Text(attribution, "appToken", attributionAppToken, where, ok);
    Text(attribution, "devKey", attributionDevKey, where, ok);
    Text(attribution, "storeAppId", attributionStoreAppId, where, ok);
    // Event tokens are a plain text-to-text map too, so the ad unit parser serves here. A value
    // that is not an object empties the map without an error.
    if (auto it = attribution.find("eventTokens"); it != attribution.end())
        attributionEventTokens = HarbitonAppSettingUtils::ParseAdUnitDictionary(*it);

    const nlohmann::json& backup = section("backup");
    const std::string bw = path + " backup";
    Text(backup, "appId", backupAppId, bw, ok);
    Text(backup, "appOpen", backupAppOpenId, bw, ok);
    Text(backup, "banner", backupBannerId, bw, ok);
    Text(backup, "interstitial", backupInterstitialId, bw, ok);
    Text(backup, "rewarded", backupRewardedId, bw, ok);
    Text(backup, "rewardedInterstitial", backupRewardedInterstitialId, bw, ok);
    Text(backup, "mrec", backupMrecId, bw, ok);
    Text(backup, "nativeOverlay", backupNativeOverlayId, bw, ok);
    // This is the authored partner of dynamicThirdSourceAppOpenId; ThirdSourceAppOpenId picks
    // between the two.
    Text(backup, "thirdSourceAppOpen", thirdSourceAppOpenId, bw, ok);
    if (auto it = backup.find("native"); it != backup.end())
        backupNativeIds = HarbitonAppSettingUtils::ParseAdUnitDictionary(*it);
    if (auto it = backup.find("immersive"); it != backup.end())
        backupImmersiveIds = HarbitonAppSettingUtils::ParseAdUnitDictionary(*it);

    // These ids have no dynamic counterpart: ParseAdSettings does not change them.
    const nlohmann::json& primary = section("primary");
    const std::string pw = path + " primary";
    Text(primary, "sdkKey", primarySdkKey, pw, ok);
    Text(primary, "banner", primaryBannerId, pw, ok);
    Text(primary, "interstitial", primaryInterstitialId, pw, ok);
    Text(primary, "rewarded", primaryRewardedId, pw, ok);
    Text(primary, "mrec", primaryMrecId, pw, ok);
    return ok;
}

}  // namespace sdk
