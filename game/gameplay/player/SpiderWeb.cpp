/*
 * Keeps one shared web burst, created from its template when first asked for and again after the
 * previous one was destroyed.
 */
#include "game/gameplay/player/SpiderWeb.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/ResourcePath.h"

namespace game {

SpiderWeb* SpiderWeb::GetInstance() {
    if (SpiderWeb* web = s_instance.Get()) return web;
    engine::GameObject* go = engine::Resources::Instantiate(ResourcePath::SpiderWeb);
    // Nothing is cached on failure, so the next call tries the template again.
    if (!go) {
        engine::Log::Error(std::string("SpiderWeb: no template \"") + ResourcePath::SpiderWeb + "\"");
        return nullptr;
    }
    SpiderWeb* web = go->GetComponent<SpiderWeb>();
    if (!web) web = go->AddComponent<SpiderWeb>();
    if (!web->particle) web->particle = go->GetComponent<engine::ParticleSystem>();
    s_instance = web;
    return web;
}

void SpiderWeb::Play() {
    if (particle) particle->Play();
}

void SpiderWeb::OnDestroy() {
    // Another instance being destroyed must not clear the reference to the shared one.
    if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace game
