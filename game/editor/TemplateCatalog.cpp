/*
 * Learns which override keys each placeable template takes by building it once and listening to
 * what its factory reads. BuildOnce runs the factory through LevelBuilder::Probe with a Recorder,
 * which turns each read into a PropertySpec and collects error messages. Rebuild keeps the specs
 * of a run with empty overrides; CheckOverrides makes the same run with real overrides and keeps
 * only the errors. The finished catalogue is one shared instance, and Rebuild destroys the old
 * one, so references and pointers obtained earlier end there.
 */
#include "game/editor/TemplateCatalog.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/miniboss/BaseMiniBoss.h"
#include "game/levels/LevelBuilder.h"

namespace game::editor {
namespace {

using nlohmann::json;

// Null until the first Rebuild, which is how Peek can tell that nothing was built.
std::unique_ptr<TemplateCatalog>& Instance() {
    static std::unique_ptr<TemplateCatalog> c;
    return c;
}

// Collects what one factory reads and reports.
struct Recorder : LevelBuilder::OverrideProbe {
    std::vector<PropertySpec> props;
    std::vector<std::string> errors;
    // A "none" read or an unknown kind stores nothing, so a later read of the same key can still
    // define it.
    void Read(const std::string& key, const std::string& kind, const json& fallback) override {
        for (const PropertySpec& p : props)
            if (p.key == key) return;  // the first reader of a key says what it is
        if (kind == "none") return;
        PropertySpec p;
        p.key = key;
        p.defaultValue = fallback;
        if (kind == "number")
            p.type = PropertyType::Number;
        else if (kind == "int")
            p.type = PropertyType::Int;
        else if (kind.starts_with("count:")) {
            p.type = PropertyType::Int;
            // "count:1:64" has its colons at 5 and 7, which gives min = 1 and max = 64.
            const size_t a = kind.find(':'), b = kind.find(':', a + 1);
            p.min = std::stoi(kind.substr(a + 1, b - a - 1));
            p.max = std::stoi(kind.substr(b + 1));
        } else if (kind == "bool")
            p.type = PropertyType::Bool;
        else if (kind == "vec2" || kind == "grid")
            p.type = PropertyType::Vec2;
        else if (kind == "vec3")
            p.type = PropertyType::Vec3;
        else if (kind == "color")
            p.type = PropertyType::Color;
        else if (kind == "offset")
            p.type = PropertyType::Offset;
        else if (kind.starts_with("choice:")) {
            p.type = PropertyType::Choice;
            std::string rest = kind.substr(7);
            // "Left,Right" yields "Left" at 0 and "Right" at 5; then at becomes 11, past the size
            // of 10, and the loop ends. Taking the smaller of npos and the size lets the last
            // entry end without a comma.
            for (size_t at = 0; at <= rest.size();) {
                const size_t comma = std::min(rest.find(',', at), rest.size());
                p.choices.push_back(rest.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (kind == "patrol" || kind == "nodes" || kind == "offsets") {
            p.type = PropertyType::PointList;
            p.pointShape = kind;
        } else {
            return;
        }
        props.push_back(std::move(p));
    }
    void Error(const std::string& message) override { errors.push_back(message); }
};

// Builds one template under an inactive holder, so nothing of it wakes up, and throws it away.
template <typename Look>
void BuildOnce(const std::string& name, const json& overrides, const std::string& source, size_t index,
               Recorder& rec, Look look) {
    // The holder must be inactive before the probe attaches anything to it. look may receive null
    // and runs before the holder is destroyed, so it must copy what it needs and keep no pointer
    // into the built object.
    engine::GameObject* holder = engine::GameObject::Create("EditorProbe");
    holder->SetActive(false);
    engine::GameObject* go = LevelBuilder::Probe(name, overrides, source, index, holder->transform(), rec);
    look(go);
    engine::Destroy(holder);
}

}  // namespace

const PropertySpec* TemplateSpec::Find(const std::string& key) const {
    for (const PropertySpec& p : properties)
        if (p.key == key) return &p;
    return nullptr;
}

// One well-known template stands for the whole set: if it is registered, the others are taken to
// be as well.
bool TemplateCatalog::Available() {
    return engine::Resources::Exists("Objects/WoodenBox");
}

const TemplateCatalog& TemplateCatalog::Get() {
    if (!Instance()) Rebuild();
    return *Instance();
}

const TemplateCatalog* TemplateCatalog::Peek() {
    return Instance().get();
}

const TemplateSpec* TemplateCatalog::Find(const std::string& name) const {
    for (const TemplateSpec& t : templates_)
        if (t.name == name) return &t;
    return nullptr;
}

// Fills a new catalogue and swaps it in last, so the old one stays in place during the probing. A
// key that a factory reads only when some other override is present is not listed, since the
// overrides here are empty.
void TemplateCatalog::Rebuild() {
    auto c = std::make_unique<TemplateCatalog>();
    for (const std::string& name : engine::Resources::Names()) {
        const bool enemies = name.starts_with("Enemies/"), bosses = name.starts_with("Bosses/");
        if (!enemies && !bosses && !name.starts_with("Objects/")) continue;
        Recorder rec;
        TemplateSpec spec;
        spec.name = name;
        BuildOnce(name, json::object(), "catalogue", 0, rec, [&](engine::GameObject* go) {
            if (!go) return;
            std::vector<BaseMiniBoss*> boss;
            std::vector<BaseEnemy*> enemy;
            go->GetComponentsInChildren<BaseMiniBoss>(boss, true);
            go->GetComponentsInChildren<BaseEnemy>(enemy, true);
            spec.isEnemy = !enemy.empty();
            // The boss test comes first, so a template with both component types is a MiniBoss
            // while isEnemy is still true.
            spec.category = !boss.empty()    ? TemplateCategory::MiniBoss
                            : !enemy.empty() ? TemplateCategory::Enemy
                                             : TemplateCategory::Object;
        });
        // A boss's weapon or an enemy's part registered beside them is not something a level places.
        if ((enemies || bosses) && !spec.isEnemy) continue;
        spec.properties = std::move(rec.props);
        // The level builder itself reads a crate's occupant once every object exists.
        if (name == "Objects/WoodenCrate") {
            PropertySpec occupant;
            occupant.key = "occupant";
            occupant.type = PropertyType::ObjectRef;
            spec.properties.push_back(occupant);
        }
        c->templates_.push_back(std::move(spec));
    }
    Instance() = std::move(c);
}

// An empty result is no proof of valid overrides: it also comes back when the templates are not
// registered or the name is unknown.
std::vector<std::string> TemplateCatalog::CheckOverrides(const std::string& templateName,
                                                         const json& overrides, const std::string& source,
                                                         size_t index) {
    if (!Available() || !engine::Resources::Exists(templateName)) return {};
    Recorder rec;
    BuildOnce(templateName, overrides, source, index, rec, [](engine::GameObject*) {});
    return rec.errors;
}

}  // namespace game::editor
