/*
 * Runs three start-up calls in a fixed order: cloud services first, then the remote configuration,
 * and attribution last.
 */
#include "game/ads/SDKInitializer.h"

#include "game/ads/RemoteConfigManager.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/mmp/MMPManager.h"

namespace game {

void SDKInitializer::Start() {
    sdk::CloudServiceManager::Instance().Initialize(true);
    RemoteConfigManager::Init();
    sdk::MMPManager::Instance().Initialize();
}

}  // namespace game
