#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Transform;

// Templates by resource name ("PopupWin", "Skins/BasicSpider", "Levels/Level12"). A factory builds
// the object tree under the given parent; Instantiate then places it.
class Resources {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;

    static void Register(std::string name, Factory factory);
    static bool Exists(std::string_view name);
    // Every registered template name, sorted.
    static std::vector<std::string> Names();
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view name, Vec3 position, Quat rotation, Transform* parent = nullptr);
    static void Clear();

    // Data files under the content folder (levels, clips, skins, settings).
    static std::string ContentPath(std::string_view relative);
    static void SetContentRoot(std::string root);

private:
    static GameObject* Build(std::string_view name, Transform* parent, const Vec3* position, const Quat* rotation);
};

}  // namespace engine
