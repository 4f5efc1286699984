#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::editor {

// What one override key of a template holds, as the template's factory reads it.
enum class PropertyType {
    Bool,
    Int,        // a whole number (min/max when bounded, e.g. part counts 1..64)
    Number,     // any number
    Choice,     // one text of `choices` (e.g. direction "Left"/"Right")
    Color,      // "#rrggbb"
    Vec2,       // [x, y] (a size, a grid of pieces, an offset)
    Vec3,       // [x, y] or [x, y, z] (angles, positions)
    Offset,     // [x, y] local to the object, drawn as a handle (a switch-door's door)
    PointList,  // patrol points / boss points / platform nodes, drawn as handles
    ObjectRef,  // the index of another placed object (a crate's occupant), picked by clicking it
};

struct PropertySpec {
    std::string key;
    PropertyType type = PropertyType::Number;
    nlohmann::json defaultValue;       // what the template uses when the key is absent (null: none)
    std::vector<std::string> choices;  // Choice only
    int min = 0, max = 0;              // Int: bounds when max > min
    // PointList: the element shape. "patrol": {"position": [x, y], "delay": s}; "nodes": [x, y, delay];
    // "offsets": [x, y] (boss points).
    std::string pointShape;
};

enum class TemplateCategory { Enemy, MiniBoss, Object };

struct TemplateSpec {
    std::string name;  // "Enemies/SwordNormalEnemy"
    TemplateCategory category = TemplateCategory::Object;
    bool isEnemy = false;  // counts towards the level's enemies
    std::vector<PropertySpec> properties;
    const PropertySpec* Find(const std::string& key) const;
};

// Every template a level may place, with the override keys its factory really reads: the factories
// are run once with a recorder on, so a key a factory gains shows up here without a second list.
// Needs the game's templates registered (a live engine runtime, as the game and the tests have);
// built on first use and kept.
class TemplateCatalog {
  public:
    static const TemplateCatalog& Get();
    const std::vector<TemplateSpec>& Templates() const { return templates_; }
    const TemplateSpec* Find(const std::string& name) const;

    // Builds the catalogue now (tests; the window may call it at start-up to pay the cost early).
    static void Rebuild();
    // The catalogue if it was built, else null (never builds it).
    static const TemplateCatalog* Peek();
    // Whether the game's templates are registered in this process (the catalogue and the override
    // checks need them).
    static bool Available();

    // What the template's factory reports about `overrides` when placed as object `index` of the level
    // `source`: the level's own messages ("<source>: objects[i].overrides.key: expected ..."). Empty when
    // fine or when templates are not available.
    static std::vector<std::string> CheckOverrides(const std::string& templateName,
                                                   const nlohmann::json& overrides, const std::string& source,
                                                   size_t index);

  private:
    std::vector<TemplateSpec> templates_;
};

}  // namespace game::editor
