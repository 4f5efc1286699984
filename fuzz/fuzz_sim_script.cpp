// The sim script reader as it stands (loading only; nothing is applied).
#include "FuzzSupport.h"
#include "app/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    static const std::string path = fuzz::WriteScratch("script.jsonl", "");
    fuzz::WriteScratch("script.jsonl", fuzz::Text(data, size));
    app::SimScript script;
    std::string error;
    if (!script.Load(path, error) && error.empty()) __builtin_trap();
    return 0;
}
