/*
 * Runs one loading coroutine: it records the launch, waits for the subclass's OnStartLoad, then
 * drives the bar by elapsed time until that fills it or ShouldLoadFaster allows a quick finish.
 */
#include "kit/loading/BaseLoading.h"

#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "kit/data/SystemData.h"
#include "kit/helpers/Saturating.h"
#include "kit/helpers/WorldTimeAPI.h"

namespace kit {

void BaseLoading::Start() {
    StartCoroutine(Loading());
}

void BaseLoading::CheckOpen() {
    DateTime now = WorldTimeAPI::CurrentDateTime();
    // Read before SetLastOpenDate replaces it; on a new day the count restarts at 1.
    DateTime last = SystemData::LastOpenDate();
    SystemData::SetCountOpenInOneDay(
        last.Date() == now.Date() ? SaturatingAdd(SystemData::CountOpenInOneDay(), 1) : 1);
    SystemData::SetLastOpenDate(now);
    engine::PlayerPrefs::Save();
}

engine::Routine BaseLoading::Loading() {
    CheckOpen();
    co_await OnStartLoad();

    float elapsed = 0, progress = 0;
    int frames = 0;
    while (elapsed < maxTimeLoad) {
        ++frames;
        elapsed += engine::Time::deltaTime();
        progress = elapsed / maxTimeLoad;
        OnChangePercent(progress);
        if (frames % 3 == 0 && elapsed >= minTimeLoad && ShouldLoadFaster()) break;
        co_await engine::NextFrame{};
    }

    if (progress < 1) {
        const float remaining = 1 - progress;
        float t = 0;
        do {
            t += engine::Time::deltaTime();
            // Fills the rest in 0.75 seconds: leaving at 0.4, the bar shows 0.7 halfway. The last
            // step can pass 1.
            OnChangePercent(progress + t / 0.75f * remaining);
            co_await engine::NextFrame{};
        } while (t < 0.75f);
    }
    OnLoadDone();
}

}  // namespace kit
