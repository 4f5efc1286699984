#pragma once
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class GameObject;
}

namespace sdk {

// One request for a banner, medium rectangle or native overlay, by the scene object that asked.
struct BannerAppearance {
    engine::Ref<engine::GameObject> ownerObject;
    const engine::GameObject* ownerKey = nullptr;  // identity even after the owner is gone
    BannerPosition position = BannerPosition::Bottom;
    NativeOverlaySize size = NativeOverlaySize::Small;
    engine::Color ctaTextColor{1, 1, 1, 1};
    engine::Color ctaBackgroundColor{1, 1, 1, 1};
    bool isShown = true;
    bool showCollapsibleBanner = false;
    std::optional<PixelPosition> customPosition;
};

}  // namespace sdk
