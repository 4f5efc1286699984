#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AnimationClip;
class AnimatorController;

// Loads each clip and controller once and shares it read-only. Clip ids are paths under
// content/anim without the extension ("hero/ground_idle"); controllers live in
// content/anim/controllers/<id>.json. A file that fails to load is reported once (red error) and
// then reads as missing.
class AnimationLibrary {
  public:
    static std::shared_ptr<const AnimationClip> Clip(std::string_view id);
    static std::shared_ptr<const AnimatorController> Controller(std::string_view id);

    // Same lookups, with the reason for a failure.
    static std::shared_ptr<const AnimationClip> Clip(std::string_view id, std::string& error);
    static std::shared_ptr<const AnimatorController> Controller(std::string_view id, std::string& error);

    // Clips and controllers made in code (procedural poses, tests) under an id of their own.
    static void Add(std::string id, std::shared_ptr<const AnimationClip> clip);
    static void Add(std::string id, std::shared_ptr<const AnimatorController> controller);
    static void Clear();
    static size_t LoadedClipCount();
};

}  // namespace engine
