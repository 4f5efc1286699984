/*
 * Shows a change of health and fades away again. Each event stores the old and new values, sets
 * the two fills and starts a coroutine that fades in, moves one fill to meet the other and fades
 * out. The alpha of frame stands for the whole bar, so a sequence begins from whatever is visible
 * now. Init or SetHealthData must come first, because the events take the previous value from
 * currentHealth and the scale from maxHealth.
 */
#include "game/gameplay/player/HealthBar.h"

#include <string_view>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/gameplay/common/HealthController.h"

namespace game {

using engine::Time;

void HealthBar::Init() {
    if (!healthController) return;
    // Init can be called again: the listeners are added only when the controller differs from the
    // one last subscribed, while the values below are read afresh.
    if (subscribed_.Get() != healthController) {
        damage_ = healthController->OnTakeDamage.AddListener(
            [this](engine::Vec3, engine::Vec3, int h, std::string_view) { OnTakeDamage(h); });
        heal_ = healthController->OnHeal.AddListener([this](int h) { OnHeal(h); });
        subscribed_ = healthController;
    }
    maxHealth = static_cast<float>(healthController->MaxHealth());
    currentHealth = lastHealth = static_cast<float>(healthController->CurrentHealth());
}

void HealthBar::SetHealthData(float max, float current) {
    maxHealth = max;
    currentHealth = lastHealth = current;
}

float HealthBar::Ratio(float health) const {
    // A bar without a maximum shows nothing rather than a fill of infinity.
    return maxHealth > 0 ? health / maxHealth : 0;
}

float HealthBar::FrameAlpha() const {
    return frame ? frame->color.a : 0;
}

void HealthBar::SetAlpha(float a) {
    for (engine::Image* img : {oldHealth, newHealth, frame})
        if (img) img->SetAlpha(a);
}

void HealthBar::OnTakeDamage(int health) {
    lastHealth = currentHealth;
    currentHealth = static_cast<float>(health);
    if (oldHealth) {
        // From 80 to 50 of 100, oldHealth starts at 0.8 and newHealth drops to 0.5 at once;
        // DamageSequence then drains the difference.
        oldHealth->SetFillAmount(Ratio(lastHealth));
        oldHealth->color = {1, 0, 0, 0};
    }
    if (newHealth) newHealth->SetFillAmount(Ratio(currentHealth));
    StartCoroutine(DamageSequence());
}

void HealthBar::OnHeal(int health) {
    lastHealth = currentHealth;
    currentHealth = static_cast<float>(health);
    // The roles swap: from 50 to 80 of 100, oldHealth jumps to 0.8 and newHealth climbs from 0.5
    // to meet it.
    if (newHealth) newHealth->SetFillAmount(Ratio(lastHealth));
    if (oldHealth) {
        oldHealth->SetFillAmount(Ratio(currentHealth));
        oldHealth->color = {1, 1, 1, 0};
    }
    StartCoroutine(HealSequence());
}

engine::Routine HealthBar::DamageSequence() {
    float alpha = FrameAlpha();
    while (alpha < 1) {
        alpha += Time::deltaTime() * fadeSpeed;
        SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    SetAlpha(1);
    // A short hold at full alpha before the drain, counted in frames and not in seconds.
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
    if (oldHealth && newHealth) {
        float p = oldHealth->fillAmount();
        const float q = newHealth->fillAmount();
        while (p > q) {
            p -= Time::deltaTime() * speed;
            oldHealth->SetFillAmount(p);
            co_await engine::NextFrame{};
        }
        // The last step can pass the goal by part of a frame's movement, so the exact value is
        // set.
        oldHealth->SetFillAmount(q);
    }
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
    alpha = FrameAlpha();
    while (alpha > 0) {
        alpha -= Time::deltaTime() * fadeSpeed;
        SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    SetAlpha(0);
}

engine::Routine HealthBar::HealSequence() {
    float alpha = FrameAlpha();
    while (alpha < 1) {
        alpha += Time::deltaTime() * fadeSpeed;
        SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    SetAlpha(1);
    if (oldHealth && newHealth) {
        float p = newHealth->fillAmount();
        const float q = oldHealth->fillAmount();
        while (q > p) {
            p += Time::deltaTime() * speed;
            newHealth->SetFillAmount(p);
            co_await engine::NextFrame{};
        }
        newHealth->SetFillAmount(q);
    }
    alpha = FrameAlpha();
    while (alpha > 0) {
        alpha -= Time::deltaTime() * fadeSpeed;
        SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
    SetAlpha(0);
}

}  // namespace game
