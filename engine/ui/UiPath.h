#pragma once
#include <string_view>

namespace engine {

class GameObject;

// UI elements by a path of object names: the first name is a root object of the active scene or of
// the scene that survives loads ("HomeCanvas"), the rest a path below it ("HomeCanvas/Panel/Play").
// An exact path of children is tried first; failing that, each later name may be any descendant of
// the one before, so "HomeCanvas/Play" still finds the button when a template nests it deeper. Active
// objects are preferred over hidden ones with the same path.
class UiPath {
  public:
    enum class TapResult {
        Ok,
        NotFound,     // no object at that path
        Inactive,     // the object is not active in the hierarchy
        NotOnScreen,  // not under a screen-space canvas, or zero-sized
        NoInput,      // no InputSystem to press with
        Covered,      // pressed, but another raycast target lies on top of it
    };

    static GameObject* Find(std::string_view path);
    // Presses and releases the pointer at the centre of the element, as a finger would: the press
    // this frame's input sees, the release on the next. The UI decides what it hits, so a covered
    // element is reported (and what covers it gets the tap).
    static TapResult Tap(std::string_view path);
    static TapResult Tap(GameObject* element);
    static const char* Describe(TapResult r);
};

}  // namespace engine
