#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AnimationClip;
class AnimatorController;

// Reads the versioned JSON of clips and animator controllers (format in content/anim/README.md).
// Failures return null with `error` set to "<source>: <field>: <problem>".
class ClipReader {
  public:
    static constexpr int VERSION = 1;

    using ClipLookup =
        std::function<std::shared_ptr<const AnimationClip>(std::string_view id, std::string& error)>;

    static std::shared_ptr<AnimationClip> ReadClip(const std::string& path, std::string& error);
    static std::shared_ptr<AnimationClip> ParseClip(std::string_view text, std::string_view source,
                                                    std::string& error);

    static std::shared_ptr<AnimatorController> ReadController(const std::string& path,
                                                              const ClipLookup& clips, std::string& error);
    static std::shared_ptr<AnimatorController> ParseController(std::string_view text, std::string_view source,
                                                               const ClipLookup& clips, std::string& error);

    // Whole-file read; false with `error` set when the file cannot be read.
    static bool ReadText(const std::string& path, std::string& out, std::string& error);
};

}  // namespace engine
