/*
 * Turns a runtime-data reply into the ad unit ids in force and into a cache text that a later
 * launch can read back. The coroutine downloads the reply, lets
 * HarbitonAppSettings::ParseAdSettings apply it, and only then stores the scrambled text and the
 * time through HBTData. Scrambling decodes UTF-8 to code points, XORs them with the repeated code,
 * encodes them again and wraps the bytes in Base64. Unscrambling undoes the Base64 and runs the
 * same XOR, so both directions need the same code.
 */
#include "sdk/config/HarbitonAppSettingUtils.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/WebRequest.h"
#include "sdk/analytics/BuiltinAnalytics.h"
#include "sdk/config/HarbitonAppSettingsLoader.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/HDebug.h"
#include "sdk/util/SdkClock.h"

namespace sdk {
namespace {

// Lenient UTF-8 code points: XOR can produce surrogate values, which are kept as 3-byte
// sequences so the round trip is exact.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow: 0xC3 starts with
        // 110, so one. -1 marks a byte that cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut short by the end of the text is taken byte by byte as well, which keeps
        // s[i + k] below inside the string.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(c);  // stray byte: keep it as is
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 <<
        // 6) | 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Encode(const std::u32string& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Four bytes carry 21 bits. Decode builds no value wider than that, and XOR of two
            // such values cannot grow wider.
            out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

constexpr char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string HarbitonAppSettingUtils::XorEncodeString(const std::string& data, const std::string& code) {
    if (code.empty()) return data;
    std::u32string d = Decode(data);
    const std::u32string c = Decode(code);
    // A non-empty code decodes to at least one code point, so the modulo is defined. With code
    // "ab", "cat" becomes 0x02, 0x03, 0x15.
    for (size_t i = 0; i < d.size(); ++i) d[i] ^= c[i % c.size()];
    return Encode(d);
}

std::string HarbitonAppSettingUtils::Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out.push_back(B64[(v >> k) & 63]);
    }
    // One or two bytes remain; missing ones count as zero bits and are marked with '='. "Hi" gives
    // v = 0x486900 and so "SGk=".
    if (i < bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
        out.push_back(B64[(v >> 18) & 63]);
        out.push_back(B64[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? B64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool HarbitonAppSettingUtils::Base64Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == '=') break;
        // The length 64 leaves out the array's closing NUL, so a NUL in the text is refused like
        // other foreign characters.
        const char* p = std::char_traits<char>::find(B64, 64, ch);
        if (!p) return false;
        // Older bits may shift out of acc: at most 12 are pending at once. "SG" gives 0x486, which
        // emits 0x48 and keeps 4 bits.
        acc = (acc << 6) | static_cast<uint32_t>(p - B64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

std::string HarbitonAppSettingUtils::Scramble(const std::string& json, const std::string& code) {
    return Base64Encode(XorEncodeString(json, code));
}

bool HarbitonAppSettingUtils::Unscramble(const std::string& cached, const std::string& code,
                                         std::string& json) {
    std::string bytes;
    // json is written only on success. Whether the result is usable settings text is left for
    // ParseAdSettings to find out.
    if (!Base64Decode(cached, bytes)) return false;
    json = XorEncodeString(bytes, code);
    return true;
}

AdUnitDictionary HarbitonAppSettingUtils::ParseAdUnitDictionary(const nlohmann::json& token) {
    AdUnitDictionary out;
    if (!token.is_object()) return out;
    for (auto it = token.begin(); it != token.end(); ++it)
        if (it->is_string()) out[it.key()] = it->get<std::string>();
    return out;
}

engine::Routine HarbitonAppSettingUtils::LoadAndXorEncodeRuntimeDataCoroutine(std::string runtimeUrl,
                                                                              std::string runtimeCode,
                                                                              float timeoutSeconds) {
    if (runtimeUrl.empty() || runtimeCode.empty()) co_return;
    auto op = engine::WebRequest::Get(runtimeUrl)
                  .SetTimeout(timeoutSeconds)
                  .SetMaxReplyBytes(256 * 1024)
                  .SendAsync();
    // The wait condition only borrows the operation; op stays in the coroutine's frame and keeps
    // it alive, along with the reply that r refers to.
    const engine::WebRequest::Operation* pending = op.get();
    co_await engine::WaitUntil([pending] { return pending->isDone; });
    const engine::WebResponse& r = op->result;
    // The body is parsed before it is stored, so a malformed reply replaces neither the cache nor
    // the success time, and the next launch does not mistake it for a fresh download.
    bool success = r.ok && HarbitonAppSettingsLoader::AppSettings().ParseAdSettings(r.body);
    if (success) {
        HBTData::SetLastSuccessLoadDynamicID(SdkClock::NowUnixSeconds());
        HBTData::SetRuntimeDynamicIDs(Scramble(r.body, runtimeCode));
    } else if (!r.ok) {
        // Only a failed request is logged here, since ParseAdSettings logs a malformed body
        // itself.
        HDebug::LogWarning("runtime ad ids not loaded: " + r.error + "; the ad unit ids in force stay");
    }
    BuiltinAnalytics::LogDynamicIdLoadFinished(success);
}

}  // namespace sdk
