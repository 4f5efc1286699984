#pragma once
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Renderer;
}

namespace game {

// The grey-out material shared by dead bodies: one float, "_GrayScaleAmount" (0 = own colours,
// 1 = fully grey). Every body wearing it shows its latest value.
class GrayMaterial {
  public:
    static constexpr std::string_view GRAY_SCALE_AMOUNT = "_GrayScaleAmount";
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // The one shared asset bodies use unless a template names another.
    static const std::shared_ptr<GrayMaterial>& Shared();

  private:
    float grayScaleAmount_ = 0;
};

// Greys a dead enemy's body over `duration` seconds of physics steps.
class GraySkin : public engine::Component {
  public:
    std::shared_ptr<GrayMaterial> grayMaterial = GrayMaterial::Shared();
    float duration = 1;

    void SetGrayMaterial();
    bool HasGrayMaterial() const { return worn_; }
    // Draws the body through the material: its own colours blended towards their grey.
    void LateUpdate() override;

    static engine::Color Gray(engine::Color c, float amount);

  private:
    engine::Routine Fade();
    std::vector<std::pair<engine::Ref<engine::Renderer>, engine::Color>> originals_;
    bool worn_ = false;
};

}  // namespace game
