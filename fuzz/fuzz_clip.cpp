// Animation clips and animator controllers (the first byte picks which).
#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    std::string error;
    // The selector byte is cut off first: bytes 01 7B 7D send "{}" to ParseController, 00 7B 7D to
    // ParseClip.
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    if (data[0] & 1) {
        // Stands in for real clip files: the id "missing" fails with a reason, any other yields an
        // empty clip, so input text can reach both outcomes.
        engine::ClipReader::ClipLookup clips = [](std::string_view id, std::string& e) {
            if (id == "missing") {
                e = "no clip";
                return std::shared_ptr<const engine::AnimationClip>();
            }
            return std::shared_ptr<const engine::AnimationClip>(std::make_shared<engine::AnimationClip>());
        };
        // Refusing input is fine; refusing without a reason traps, which libFuzzer reports as a
        // crash.
        if (!engine::ClipReader::ParseController(text, "fuzz.json", clips, error) && error.empty())
            __builtin_trap();
    } else {
        if (!engine::ClipReader::ParseClip(text, "fuzz.json", error) && error.empty()) __builtin_trap();
    }
    return 0;
}
