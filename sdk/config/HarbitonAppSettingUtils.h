#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"
#include "sdk/config/HarbitonAppSettings.h"

namespace sdk {

// Helpers for the runtime-data download. The cached form is scrambled with a repeating XOR code
// and Base64: it keeps the ids from being plain text in the store but protects nothing, since the
// code ships with the app.
class HarbitonAppSettingUtils {
  public:
    // Character-wise XOR of `data` with `code` (repeated). Applying it twice restores the text.
    static std::string XorEncodeString(const std::string& data, const std::string& code);
    static std::string Base64Encode(const std::string& bytes);
    // False on characters outside the Base64 alphabet.
    static bool Base64Decode(const std::string& text, std::string& bytes);
    // Scrambled cache text of a download, and its reverse (false when the cache is unreadable).
    static std::string Scramble(const std::string& json, const std::string& code);
    static bool Unscramble(const std::string& cached, const std::string& code, std::string& json);

    // GET `runtimeUrl` (time-out in seconds); on success applies the ids, stores the scrambled
    // text and the time, and reports "load_dynamic_id_finished". Skipped with empty url or code.
    static engine::Routine LoadAndXorEncodeRuntimeDataCoroutine(std::string runtimeUrl,
                                                                std::string runtimeCode,
                                                                float timeoutSeconds);
    // Every member of the object becomes one entry (non-text values are skipped).
    static AdUnitDictionary ParseAdUnitDictionary(const nlohmann::json& token);
};

}  // namespace sdk
