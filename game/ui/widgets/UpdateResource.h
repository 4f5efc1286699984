#pragma once
#include <string>

#include "engine/core/Component.h"
#include "kit/data/ResourceType.h"

namespace engine {
class Text;
}

namespace game {

// A label that follows a stored resource total (the coins), thousands shown as "12K" past the limit.
class UpdateResource : public engine::Component {
public:
    kit::ResourceType dataType = kit::ResourceType::Money;
    int resourceLimit = 9999;
    engine::Ref<engine::Text> textData;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::string Format(int value, int limit);

private:
    void Refresh();
    engine::Subscription listener_;
};

}  // namespace game
