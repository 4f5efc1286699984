#pragma once
#include "engine/core/Component.h"

namespace kit {

// Keeps its scene object across scene changes.
class DontDestroy : public engine::Component {
public:
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace kit
