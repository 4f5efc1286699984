/*
 * Maps template names to factories that build object trees, and resolves paths to content files.
 * Both Instantiate overloads go through Build, which runs the factory and the optional placement
 * inside one Runtime batch.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct State {
    // The transparent comparator lets find take a string_view without building a string, and the
    // map's ordering is what sorts Names.
    std::map<std::string, Resources::Factory, std::less<>> factories;
    std::string contentRoot;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

// Registering a name again replaces its factory.
void Resources::Register(std::string name, Factory factory) { S().factories[std::move(name)] = std::move(factory); }

bool Resources::Exists(std::string_view name) { return S().factories.find(name) != S().factories.end(); }

std::vector<std::string> Resources::Names() {
    std::vector<std::string> out;
    out.reserve(S().factories.size());
    for (const auto& entry : S().factories) out.push_back(entry.first);
    return out;
}

GameObject* Resources::Instantiate(std::string_view name, Transform* parent) {
    return Build(name, parent, nullptr, nullptr);
}

GameObject* Resources::Instantiate(std::string_view name, Vec3 position, Quat rotation, Transform* parent) {
    return Build(name, parent, &position, &rotation);
}

GameObject* Resources::Build(std::string_view name, Transform* parent, const Vec3* position, const Quat* rotation) {
    auto it = S().factories.find(name);
    if (it == S().factories.end()) {
        Log::Error("no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Awake and OnEnable wait until the template is built and placed.
    Runtime* rt = Runtime::Get();
    rt->BeginBatch();
    GameObject* go = it->second(parent);
    // The rotation is dereferenced on the strength of position alone, so callers pass both or
    // neither. A factory may return null, which is passed on to the caller.
    if (go && position) go->transform()->SetPositionAndRotation(*position, *rotation);
    rt->EndBatch();
    return go;
}

void Resources::Clear() { S().factories.clear(); }

void Resources::SetContentRoot(std::string root) { S().contentRoot = std::move(root); }

std::string Resources::ContentPath(std::string_view relative) {
    State& s = S();
    if (s.contentRoot.empty()) {
        const char* env = std::getenv("WEBLINE_CONTENT");
        // An unset or empty variable falls back to WEBLINE_CONTENT_DIR. The choice is cached, so a
        // root given to SetContentRoot beforehand wins and later environment changes go unnoticed.
        s.contentRoot = env && *env ? env : WEBLINE_CONTENT_DIR;
    }
    return s.contentRoot + "/" + std::string(relative);
}

}  // namespace engine
