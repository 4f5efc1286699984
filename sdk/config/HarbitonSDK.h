#pragma once
#include <string>

#include "engine/core/Component.h"

namespace sdk {

// The SDK's root component: adds the hub, the update controller, the web client and the
// dispatcher to its object, records the first-open date, survives scene changes and refreshes
// the downloaded ad unit ids at most once an hour.
class HarbitonSDK : public engine::Component {
  public:
    static bool IsRuntimeApiLoaded() { return s_isRuntimeApiLoaded; }
    static void SetRuntimeApiLoaded(bool v) { s_isRuntimeApiLoaded = v; }

    // The embedded offline services, where the composition root has not set others: analytics and
    // attribution to <dataDir>/analytics.jsonl, remote configuration from the built-in defaults or
    // the settings' address (cached in <dataDir>/remote_config_cache.json), the collector when an
    // address is configured.
    static void InstallDefaultServices(const std::string& dataDir);
    // Returns the SDK's process-wide state to a fresh start: its services, the ad hub's pacing
    // clocks and adapter factory, the last interstitial, the clock override and the first-open flag.
    static void ResetState();

    static constexpr int64_t DYNAMIC_ID_REFRESH_SECONDS = 3600;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine RefreshDynamicIds();
    static inline bool s_isRuntimeApiLoaded = false;
};

}  // namespace sdk
