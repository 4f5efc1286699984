// The SDK's readers of outside text: the settings file, the runtime-id reply, the remote-config
// reply and the cross-promotion reply (the first byte picks which).
#include "FuzzSupport.h"
#include "sdk/adapters/HttpRemoteConfigSource.h"
#include "sdk/config/HarbitonAppSettings.h"
#include "sdk/crosspromotion/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(fuzz::Text(data + 1, size - 1));
    switch (data[0] % 4) {
        case 0: {
            sdk::HarbitonAppSettings s;
            s.LoadFromFile(fuzz::WriteScratch("sdk-settings.json", text));
            break;
        }
        case 1: {
            sdk::HarbitonAppSettings s;
            s.ParseAdSettings(text);
            break;
        }
        case 2: {
            sdk::RemoteConfigValues v;
            sdk::HttpRemoteConfigSource::ParseValues(text, v);
            break;
        }
        case 3: {
            std::vector<sdk::HBTAd> ads, again;
            if (sdk::JsonHelper::getJsonArray(text, ads)) {
                // What was accepted writes back and reads back the same.
                if (!sdk::JsonHelper::getJsonArray(sdk::JsonHelper::arrayToJson(ads), again) ||
                    again.size() != ads.size())
                    __builtin_trap();
                for (size_t i = 0; i < ads.size(); ++i)
                    if (again[i].id != ads[i].id || again[i].title != ads[i].title) __builtin_trap();
            }
            break;
        }
    }
    return 0;
}
