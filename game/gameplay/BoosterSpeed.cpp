/*
 * Runs the speed booster button, which spends a stored charge, offers a rewarded video when none
 * is left, or ignores taps during the cooldown. UpdateLook picks the state from used and the
 * stored count, SetLook stores it in type and draws it, and OnClick acts on type. A closed video
 * comes back through the rewarded source's onClosed to OnRewardClose, which adds charges but does
 * not start the booster.
 */
#include "game/gameplay/BoosterSpeed.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "kit/helpers/Saturating.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

BoosterSpeed::ShowControllerRewarded::ShowControllerRewarded(sdk::BaseShowRewardedController* controller)
    : controller_(controller) {
    if (controller)
        listener_ = controller->onRewardedAdsClosed.AddListener([this](bool success) {
            if (onClosed) onClosed(success);
        });
}

void BoosterSpeed::ShowControllerRewarded::Show() {
    if (sdk::BaseShowRewardedController* c = controller_.Get()) c->Show();
}

void BoosterSpeed::UseShowController(sdk::BaseShowRewardedController* controller) {
    ownedRewarded_ = std::make_unique<ShowControllerRewarded>(controller);
    rewarded = ownedRewarded_.get();
    BindRewarded();
}

void BoosterSpeed::Start() {
    if (engine::Button* b = btn.Get(); b && !click_.Connected()) click_ = b->onClick.AddListener([this] { OnClick(); });
    BindRewarded();
}

void BoosterSpeed::OnEnable() {
    used = false;
    BindRewarded();
    UpdateLook();
}

void BoosterSpeed::OnDestroy() {
    click_.Reset();
    // Only a source still set is known to be alive; one replaced or cleared is left alone.
    if (boundRewarded_ && boundRewarded_ == rewarded) boundRewarded_->onClosed = nullptr;
}

// Called from several places because the source can be set or replaced at any time; binding the
// same one again does nothing. It takes over the source's single onClosed slot.
void BoosterSpeed::BindRewarded() {
    if (!rewarded || rewarded == boundRewarded_) return;
    boundRewarded_ = rewarded;
    rewarded->onClosed = [this](bool success) { OnRewardClose(success); };
}

void BoosterSpeed::UpdateLook() {
    // The cooldown outranks the count, so a reward arriving while the booster runs does not make
    // the button usable early.
    if (used)
        SetLook(BoosterType::Cooldown);
    else if (GameData::TotalBoosterSpeed() <= 0)
        SetLook(BoosterType::Ad);
    else
        SetLook(BoosterType::Amount);
}

void BoosterSpeed::SetLook(BoosterType t) {
    type = t;
    if (engine::Image* icon = iconAd.Get()) icon->gameObject()->SetActive(t == BoosterType::Ad);
    if (engine::Text* text = numberText.Get())
        text->text = t == BoosterType::Ad ? "+2" : std::to_string(GameData::TotalBoosterSpeed());
    if (engine::Image* f = fill.Get()) {
        f->SetFillAmount(1);
        f->color = t == BoosterType::Cooldown ? engine::Color{0, 1, 0, 1} : engine::Color::White();
    }
    if (engine::Image* m = mask.Get()) m->gameObject()->SetActive(t == BoosterType::Cooldown);
}

void BoosterSpeed::OnClick() {
    // The stored count may have changed since the look was set (a video paid, another screen).
    if (!used) UpdateLook();
    switch (type) {
        case BoosterType::Amount:
            // The count is above zero here, because UpdateLook has just chosen Amount from it.
            GameData::SetTotalBoosterSpeed(kit::SaturatingAdd(GameData::TotalBoosterSpeed(), -1));
            StartCoroutine(UseBooster());
            break;
        case BoosterType::Ad:
            BindRewarded();
            if (rewarded) rewarded->Show();
            break;
        case BoosterType::Cooldown:
            break;
    }
}

engine::Routine BoosterSpeed::UseBooster() {
    if (GameController* g = GameController::Instance()) g->BoosterSpeed();
    used = true;
    SetLook(BoosterType::Cooldown);
    float t = 0;
    while (t < COOLDOWN) {
        // The fill drains from full to empty: a quarter of the way through COOLDOWN it stands at
        // 0.75.
        if (engine::Image* f = fill.Get()) f->SetFillAmount(1 - t / COOLDOWN);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    used = false;
    UpdateLook();
}

void BoosterSpeed::OnRewardClose(bool success) {
    // A video closed without success leaves both the count and the look as they were.
    if (!success) return;
    GameData::SetTotalBoosterSpeed(kit::SaturatingAdd(GameData::TotalBoosterSpeed(), REWARD_CHARGES));
    UpdateLook();
}

}  // namespace game
