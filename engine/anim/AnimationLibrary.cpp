/*
 * Serves clips and controllers from two static maps and reads a content file only when the id has
 * no entry yet. Failures are stored like successes, as an entry with no value and an error text,
 * so a later request gets the same reason without a second read or log line. Controller files are
 * read with a lookup that goes back through Clip, so their clips land in the same cache.
 */
#include "engine/anim/AnimationLibrary.h"

#include <cctype>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

template <typename T>
struct Entry {
    std::shared_ptr<const T> value;
    std::string error;  // set when the load failed; kept so the file is not read again
};

// The transparent comparator lets find take a string_view without building a string.
struct Store {
    std::map<std::string, Entry<AnimationClip>, std::less<>> clips;
    std::map<std::string, Entry<AnimatorController>, std::less<>> controllers;
};

Store& S() {
    static Store s;
    return s;
}

// Ids name files under the content folder: plain relative names only.
bool ValidId(std::string_view id) {
    // Two dots in a row are refused anywhere, even inside a name such as 'run..fast'.
    if (id.empty() || id.front() == '/' || id.find("..") != std::string_view::npos) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.'))
            return false;
    return true;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view id) {
    std::string error;
    return Clip(id, error);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view id, std::string& error) {
    auto& clips = S().clips;
    if (auto it = clips.find(id); it != clips.end()) {
        error = it->second.error;
        return it->second.value;
    }
    Entry<AnimationClip> entry;
    // Checked only on the way to a file: an id given to Add is found above, whatever characters it
    // has.
    if (!ValidId(id)) {
        entry.error = "'" + std::string(id) + "' is not a clip id (letters, digits, _ - . / only)";
    } else {
        entry.value =
            ClipReader::ReadClip(Resources::ContentPath("anim/" + std::string(id) + ".json"), entry.error);
    }
    if (!entry.value) Log::Error("animation clip: " + entry.error);
    error = entry.error;
    // Copied before the entry is moved into the map, which leaves entry.value empty.
    auto value = entry.value;
    clips.emplace(std::string(id), std::move(entry));
    return value;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view id) {
    std::string error;
    return Controller(id, error);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view id,
                                                                       std::string& error) {
    auto& controllers = S().controllers;
    if (auto it = controllers.find(id); it != controllers.end()) {
        error = it->second.error;
        return it->second.value;
    }
    Entry<AnimatorController> entry;
    if (!ValidId(id)) {
        entry.error = "'" + std::string(id) + "' is not a controller id (letters, digits, _ - . / only)";
    } else {
        auto lookup = [](std::string_view clipId, std::string& err) { return Clip(clipId, err); };
        entry.value = ClipReader::ReadController(
            Resources::ContentPath("anim/controllers/" + std::string(id) + ".json"), lookup, entry.error);
    }
    if (!entry.value) Log::Error("animator controller: " + entry.error);
    error = entry.error;
    auto value = entry.value;
    controllers.emplace(std::string(id), std::move(entry));
    return value;
}

// Replaces what the id held, including a remembered failure.
void AnimationLibrary::Add(std::string id, std::shared_ptr<const AnimationClip> clip) {
    S().clips[std::move(id)] = {std::move(clip), {}};
}

void AnimationLibrary::Add(std::string id, std::shared_ptr<const AnimatorController> controller) {
    S().controllers[std::move(id)] = {std::move(controller), {}};
}

// Clips and controllers still held elsewhere live on through their shared pointers. Remembered
// failures go as well, so the next lookup reads the file again; entries made with Add have to be
// added anew.
void AnimationLibrary::Clear() {
    S().clips.clear();
    S().controllers.clear();
}

size_t AnimationLibrary::LoadedClipCount() {
    size_t n = 0;
    for (auto& [id, e] : S().clips) n += e.value ? 1 : 0;
    return n;
}

}  // namespace engine
