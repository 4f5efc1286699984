/*
 * Shows a stored resource total in a Text and redraws it when SystemData announces a change, as
 * long as the component is enabled.
 */
#include "game/ui/widgets/UpdateResource.h"

#include "engine/ui/Text.h"
#include "kit/data/SystemData.h"

namespace game {

void UpdateResource::Awake() { textData = GetComponent<engine::Text>(); }

void UpdateResource::OnEnable() {
    if (!textData.Get()) textData = GetComponent<engine::Text>();
    // Catches up with changes made while disabled, when no listener was registered.
    Refresh();
    listener_ = kit::SystemData::RegisterResourceListener(dataType, [this] { Refresh(); });
}

void UpdateResource::OnDisable() { listener_.Reset(); }

std::string UpdateResource::Format(int value, int limit) {
    // Integer division cuts off instead of rounding: with limit 9999, 9999 stays "9999" and 12999
    // becomes "12K".
    if (value > limit) return std::to_string(value / 1000) + "K";
    return std::to_string(value);
}

void UpdateResource::Refresh() {
    engine::Text* t = textData.Get();
    if (!t) return;
    t->text = Format(kit::SystemData::GetTotalResource(dataType, 0), resourceLimit);
}

}  // namespace game
